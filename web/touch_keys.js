// Keys for a touch screen: a hidden text field that brings up the phone's keyboard, whose
// characters, Enter and Backspace go to the program as key presses on its canvas, and a bar
// with Ctrl (held for the next letter, so Ctrl+letter works by two taps) and Escape. The
// keyboard comes up by itself while an entry window waits for text, and goes when it ends.
'use strict';

const touchKeys = (() => {
  let canvas = null;
  let field = null;
  let ctrlButton = null;
  let ctrlHeld = false;
  let touchScreen = false;
  // Whether the phone's keyboard should stay up after a tap on the picture.
  let typing = false;
  // Whether it came up for an entry window rather than from the bar's Keyboard button.
  let raisedForEntry = false;

  // The program hears a key exactly as from a keyboard: the canvas's own key handler
  // takes it.
  function press(key, code, ctrl) {
    canvas.dispatchEvent(new KeyboardEvent('keydown', {
      key: key, code: code, ctrlKey: ctrl, bubbles: true, cancelable: true,
    }));
  }

  function holdCtrl(held) {
    ctrlHeld = held;
    ctrlButton.setAttribute('aria-pressed', String(held));
  }

  function typeCharacter(character) {
    if (ctrlHeld && /^[a-z]$/i.test(character)) {
      press(character.toLowerCase(), 'Key' + character.toUpperCase(), true);
      holdCtrl(false);
      return;
    }
    press(character, '', false);
  }

  function showKeyboard() {
    typing = true;
    field.focus({ preventScroll: true });
  }

  function hideKeyboard() {
    typing = false;
    raisedForEntry = false;
    if (document.activeElement === field) {
      // The keys go back to the picture, as after a tap on it.
      canvas.focus({ preventScroll: true });
    }
  }

  // An entry window began or ended its wait for text.
  function entryWaits(open) {
    if (!touchScreen) {
      return;
    }
    if (open && !typing) {
      raisedForEntry = true;
      showKeyboard();
    } else if (!open && raisedForEntry) {
      hideKeyboard();
    }
  }

  // Text the phone's keyboard types; the field itself stays empty.
  function onBeforeInput(event) {
    event.preventDefault();
    if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
      for (const character of event.data || '') {
        typeCharacter(character);
      }
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      press('Enter', 'Enter', false);
    } else if (event.inputType === 'deleteContentBackward') {
      press('Backspace', 'Backspace', false);
    }
  }

  // Named keys and Ctrl+letter reach the field as key presses, not as text. Tab moves on
  // from the field as it does from the picture, but while an entry reads typed text.
  function onKeyDown(event) {
    const entryOpen = Boolean(window.Module && Module.zandrelIo && Module.zandrelIo.status.textEntry);
    const named = ['Enter', 'Backspace', 'Escape'].includes(event.key) ||
                  (event.key === 'Tab' && entryOpen);
    const ctrlLetter = event.ctrlKey && /^Key[A-Z]$/.test(event.code);
    if (named || ctrlLetter) {
      event.preventDefault();
      press(event.key, event.code || event.key, event.ctrlKey || ctrlHeld);
      holdCtrl(false);
    }
  }

  function onBlur() {
    // A tap on the picture takes the focus to the canvas; the keyboard comes back after it.
    if (typing) {
      setTimeout(() => {
        if (typing && document.activeElement === canvas) {
          field.focus({ preventScroll: true });
        }
      }, 0);
    }
  }

  return {
    attach: (screen) => {
      canvas = screen;
      field = document.getElementById('touch-input');
      ctrlButton = document.getElementById('touch-ctrl');
      field.addEventListener('beforeinput', onBeforeInput);
      field.addEventListener('keydown', onKeyDown);
      field.addEventListener('blur', onBlur);
      document.getElementById('touch-keyboard').addEventListener('click', () => {
        if (typing && document.activeElement === field) {
          hideKeyboard();
        } else {
          showKeyboard();
        }
      });
      ctrlButton.addEventListener('click', () => {
        holdCtrl(!ctrlHeld);
        if (typing) {
          field.focus({ preventScroll: true });
        }
      });
      document.getElementById('touch-escape').addEventListener('click', () => {
        press('Escape', 'Escape', false);
        if (typing) {
          field.focus({ preventScroll: true });
        }
      });
      // The bar shows on a screen with touch; a mouse user never needs it.
      touchScreen = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
      document.getElementById('touch-bar').hidden = !touchScreen;
    },
    entryWaits: entryWaits,
    // Whether the page's keys are going to the program through the phone's keyboard.
    typing: () => typing && document.activeElement === field,
  };
})();
