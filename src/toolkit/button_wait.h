// The loop every window with buttons runs: wait for an event that one of its buttons takes
// (or an Escape that stands for one of them) and answer that button's code.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "input/event.h"
#include "toolkit/button.h"

namespace toolkit {

struct ButtonAnswer {
  Button* button;
  int code;  // see button_codes.h
};

// Which button decides when several take the same event. With kFirstDecides the buttons
// after the one that took an event are not offered it; with kLastDecides every button is
// offered every event and the last that takes it decides.
enum class WhenSeveralTake { kFirstDecides, kLastDecides };

// Waits, reading each event into `event`, until a button of `answers` takes one, or until a
// key whose character is Escape comes that no button took while `escape_code` is not 0, and
// answers the code. An event that ends nothing goes to `other` when it is given.
template <typename Other>
std::int16_t AwaitButtons(input::EventMsg& event, std::initializer_list<ButtonAnswer> answers,
                          WhenSeveralTake rule, int escape_code, Other other);

std::int16_t AwaitButtons(input::EventMsg& event, std::initializer_list<ButtonAnswer> answers,
                          WhenSeveralTake rule, int escape_code = 0);

// Definitions.

namespace button_wait {

// The code of the button of `answers` that takes `event` under `rule`, or 0.
inline int Taker(const input::EventMsg& event, std::initializer_list<ButtonAnswer> answers,
                 WhenSeveralTake rule) {
  int code = 0;
  for (const ButtonAnswer& answer : answers) {
    if (answer.button->Clicked(event) != 0) {
      code = answer.code;
      if (rule == WhenSeveralTake::kFirstDecides) {
        break;
      }
    }
  }
  return code;
}

}  // namespace button_wait

template <typename Other>
std::int16_t AwaitButtons(input::EventMsg& event, std::initializer_list<ButtonAnswer> answers,
                          WhenSeveralTake rule, int escape_code, Other other) {
  for (;;) {
    input::GetEvent(event);
    int code = button_wait::Taker(event, answers, rule);
    if (code == 0 && escape_code != 0 && input::IsEscapeCharacter(event)) {
      code = escape_code;
    }
    if (code != 0) {
      return static_cast<std::int16_t>(code);
    }
    other(event);
  }
}

inline std::int16_t AwaitButtons(input::EventMsg& event,
                                 std::initializer_list<ButtonAnswer> answers, WhenSeveralTake rule,
                                 int escape_code) {
  return AwaitButtons(event, answers, rule, escape_code, [](const input::EventMsg&) {});
}

}  // namespace toolkit
