#!/usr/bin/env python3
"""Runs the README's console examples, in order and as written, and compares what they print.

    readme_examples_test.py <README.md> <source folder> <build folder>

A console block holds commands after "$ " and, under each, what it prints; a line "..."
stands for any number of lines, and ~ in what is shown for the home folder. The commands run one after another in one shell, from a copy
of the source folder's layout whose build/release is the build folder under test, with a
fresh home folder that holds an empty Zandrel folder, as the first start of scripts/run
leaves it. A command that fails, or prints something else, fails the test.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

ANY_LINES = "..."


def console_blocks(readme):
    """The README's console blocks, each a list of (command, expected lines, line number)."""
    blocks, block, in_block = [], None, False
    for number, line in enumerate(readme.splitlines(), start=1):
        if not in_block and line.strip() == "```console":
            in_block, block = True, []
        elif in_block and line.strip() == "```":
            in_block = False
            blocks.append(block)
        elif in_block and line.startswith("$ "):
            block.append((line[2:], [], number))
        elif in_block:
            if not block:
                raise SystemExit(f"README.md:{number}: output before the first command")
            block[-1][1].append(line)
    if in_block:
        raise SystemExit("README.md: a console block is not closed")
    return blocks


def matches(expected, actual):
    """Whether the lines printed match the lines shown, "..." matching any run of lines."""
    if not expected:
        return not actual
    if expected[0] == ANY_LINES:
        return any(matches(expected[1:], actual[i:]) for i in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def run_examples(commands, top, home):
    """Runs the commands in one shell; answers each one's status and output lines."""
    results = os.path.join(home, "..", "results")
    os.makedirs(results)
    script = ["cd " + shlex.quote(top)]
    for index, (command, _, _) in enumerate(commands):
        out = shlex.quote(os.path.join(results, str(index)))
        script.append(f"{{ {command}\n}} >{out} 2>&1 </dev/null; echo $? >{out}.status")
    environment = {
        "HOME": home,
        "PATH": "/usr/local/bin:/usr/bin:/bin",
        "LANG": "C.UTF-8",
    }
    subprocess.run(["bash", "-c", "\n".join(script)], env=environment, check=True, timeout=600)
    answers = []
    for index in range(len(commands)):
        path = os.path.join(results, str(index))
        with open(path + ".status") as status, open(path, errors="replace") as output:
            printed = output.read().replace(home, "~")
            answers.append((int(status.read()), printed.splitlines()))
    return answers


def main():
    readme_path, source, build = sys.argv[1:4]
    with open(readme_path) as readme:
        commands = [command for block in console_blocks(readme.read()) for command in block]
    if not commands:
        raise SystemExit("README.md has no console examples")
    with tempfile.TemporaryDirectory() as work:
        top = os.path.join(work, "zandrel")
        os.makedirs(os.path.join(top, "build"))
        os.symlink(os.path.abspath(build), os.path.join(top, "build", "release"))
        for entry in os.listdir(source):
            if entry != "build":
                os.symlink(os.path.join(os.path.abspath(source), entry), os.path.join(top, entry))
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, ".local", "share", "zandrel", "data"))
        failures = 0
        for (command, expected, line), (status, actual) in zip(
                commands, run_examples(commands, top, home)):
            if status != 0 or not matches(expected, actual):
                failures += 1
                print(f"README.md:{line}: $ {command}\n  ended with status {status}, printing:")
                print("\n".join("    " + text for text in actual) or "    (nothing)")
                print("  where the README shows:")
                print("\n".join("    " + text for text in expected) or "    (nothing)")
        print(f"{len(commands) - failures} of {len(commands)} README examples as shown")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
