#!/usr/bin/env python3
"""Runs the examples of the documents and the manual pages, in order and as written.

    readme_examples_test.py tree <source folder> <tree>
        builds <tree> as scripts/run builds build/release: the release preset, and only the
        targets scripts/run names
    readme_examples_test.py documents <source folder> <tree>
        runs the console blocks of README.md and of docs/*.md
    readme_examples_test.py manuals <source folder> <tree>
        runs the examples of docs/man/*.1 on <tree> installed under a temporary prefix

A console block holds commands after "$ " and, under each, what it prints; a line "..."
stands for any number of lines, and ~ in what is shown for the home folder. The documents
are read in the order the README first links them (the README first, then the others), and
their commands run one after another in one shell, from a copy of the source folder's
layout whose build/release is <tree>, with a fresh home folder that holds an empty Zandrel
folder, as the first start of scripts/run leaves it. Each document starts in the source
folder, as a reader who opens it in a new terminal does. A command that fails, or prints
something else, fails the test.

A manual page shows its commands in .nf/.fi blocks, with no output; each must succeed. They
run in the user's Zandrel folder of a fresh home, with the installed commands first on the
PATH and the page's /usr (the package's prefix) read as the temporary prefix.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

ANY_LINES = "..."
# The data tool's commands whose status 1 is an answer (no match, a difference), not a
# failure; 2 is their trouble.
ANSWERS_WITH_ONE = {"find", "diff"}
# The macros that set a manual page's line in a font; the page's other requests show nothing.
FONT_MACRO = re.compile(r"\.(B|I|BR|IR|RB|RI)\s+(.*)")


class Example:
    """One command of a document, where it stands, and what it is shown to print."""

    def __init__(self, document, block, line, command, expected=None):
        self.document, self.block, self.line = document, block, line
        self.command, self.expected = command, expected

    def where(self):
        return f"{self.document}:{self.line} (block {self.block})"


def console_examples(name, text):
    """The examples of a Markdown document's console blocks, in order."""
    examples, in_block, block = [], False, 0
    for number, line in enumerate(text.splitlines(), start=1):
        if not in_block and line.strip() == "```console":
            in_block, block, first = True, block + 1, True
        elif in_block and line.strip() == "```":
            in_block = False
        elif in_block and line.startswith("$ "):
            examples.append(Example(name, block, number, line[2:], []))
            first = False
        elif in_block:
            if first:
                raise SystemExit(f"{name}:{number}: output before the block's first command")
            examples[-1].expected.append(line)
    if in_block:
        raise SystemExit(f"{name}: a console block is not closed")
    return examples


def roff_text(line):
    """A line of a manual page's .nf block as the reader sees it."""
    macro = FONT_MACRO.match(line)
    if macro:
        line = macro.group(2)
        if len(line) >= 2 and line[0] == '"' and line[-1] == '"':
            line = line[1:-1]
    for escape, character in (("\\-", "-"), ("\\(aq", "'"), ("\\&", ""), ("\\e", "\\")):
        line = line.replace(escape, character)
    return line


def manual_examples(name, text, prefix):
    """The commands of a manual page's .nf/.fi blocks, a line ending in \\ joined to the next."""
    examples, in_block, block, pending = [], False, 0, None
    for number, line in enumerate(text.splitlines(), start=1):
        if line.startswith(".nf"):
            in_block, block = True, block + 1
        elif line.startswith(".fi"):
            in_block = False
        elif in_block and (not line.startswith(".") or FONT_MACRO.match(line)):
            command = roff_text(line).replace("/usr/", prefix + "/")
            if pending:
                pending.command += "\n" + command
            else:
                pending = Example(name, block, number, command)
            if not command.endswith("\\"):
                examples.append(pending)
                pending = None
    return examples


def matches(expected, actual):
    """Whether the lines printed match the lines shown, "..." matching any run of lines."""
    if not expected:
        return not actual
    if expected[0] == ANY_LINES:
        return any(matches(expected[1:], actual[i:]) for i in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def status_is_success(example, status):
    """Whether a manual page's command ended as an example should."""
    if status == 0:
        return True
    words = shlex.split(example.command.replace("\\\n", " "), comments=True)
    while words and words[0] != "zandrel-data":
        words = words[1:]
    words = words[1:]
    while len(words) >= 2 and words[0] == "-C":
        words = words[2:]
    return status == 1 and bool(words) and words[0] in ANSWERS_WITH_ONE


def run_examples(examples, start_folder, home, extra_path=""):
    """Runs the commands in one shell, each document from start_folder; answers each one's
    status and output lines."""
    results = os.path.join(home, "..", "results")
    os.makedirs(results)
    script, document = [], None
    for index, example in enumerate(examples):
        if example.document != document:
            document = example.document
            script.append("cd " + shlex.quote(start_folder))
        out = shlex.quote(os.path.join(results, str(index)))
        script.append(f"{{ {example.command}\n}} >{out} 2>&1 </dev/null; echo $? >{out}.status")
    environment = {
        "HOME": home,
        "PATH": extra_path + "/usr/local/bin:/usr/bin:/bin",
        "LANG": "C.UTF-8",
    }
    subprocess.run(["bash", "-c", "\n".join(script)], env=environment, check=True, timeout=600)
    answers = []
    for index in range(len(examples)):
        path = os.path.join(results, str(index))
        with open(path + ".status") as status, open(path, errors="replace") as output:
            printed = output.read().replace(home, "~")
            answers.append((int(status.read()), printed.splitlines()))
    return answers


def documents_in_reading_order(source):
    """README.md, then docs/*.md in the order the README first links them, then the rest."""
    with open(os.path.join(source, "README.md")) as readme:
        linked = re.findall(r"\]\((docs/[\w.-]+\.md)", readme.read())
    present = sorted("docs/" + name for name in os.listdir(os.path.join(source, "docs"))
                     if name.endswith(".md"))
    order = ["README.md"]
    for name in linked + present:
        if name in present and name not in order:
            order.append(name)
    return order


def report(examples, answers, is_as_shown, what):
    failures = 0
    for example, (status, actual) in zip(examples, answers):
        if is_as_shown(example, status, actual):
            continue
        failures += 1
        command = example.command.replace("\n", "\n    ")
        print(f"{example.where()}: $ {command}\n  ended with status {status}, printing:")
        print("\n".join("    " + text for text in actual) or "    (nothing)")
        if example.expected is not None:
            print("  where the document shows:")
            print("\n".join("    " + text for text in example.expected) or "    (nothing)")
    print(f"{len(examples) - failures} of {len(examples)} {what} as shown")
    return 1 if failures else 0


def fresh_home(work):
    """A home folder with an empty Zandrel folder, as the first start of scripts/run leaves it."""
    home = os.path.join(work, "home")
    zandrel_folder = os.path.join(home, ".local", "share", "zandrel")
    os.makedirs(os.path.join(zandrel_folder, "data"))
    return home, zandrel_folder


def check_documents(source, tree):
    examples = []
    for name in documents_in_reading_order(source):
        with open(os.path.join(source, name)) as document:
            examples += console_examples(name, document.read())
    if not examples:
        raise SystemExit("The documents have no console examples")
    with tempfile.TemporaryDirectory() as work:
        top = os.path.join(work, "zandrel")
        os.makedirs(os.path.join(top, "build"))
        os.symlink(os.path.abspath(tree), os.path.join(top, "build", "release"))
        for entry in os.listdir(source):
            if entry != "build":
                os.symlink(os.path.join(os.path.abspath(source), entry), os.path.join(top, entry))
        home, _ = fresh_home(work)
        answers = run_examples(examples, top, home)
        return report(examples, answers,
                      lambda example, status, actual:
                          status == 0 and matches(example.expected, actual),
                      "document examples")


def check_manuals(source, tree):
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", tree, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        # The program's own page first: its example brings in the catalogue the others use.
        pages = sorted(os.listdir(os.path.join(source, "docs", "man")),
                       key=lambda page: (page != "zandrel.1", page))
        examples = []
        for page in pages:
            with open(os.path.join(source, "docs", "man", page)) as text:
                examples += manual_examples("docs/man/" + page, text.read(), prefix)
        if not examples:
            raise SystemExit("The manual pages have no examples")
        home, zandrel_folder = fresh_home(work)
        answers = run_examples(examples, zandrel_folder, home, os.path.join(prefix, "bin") + ":")
        return report(examples, answers,
                      lambda example, status, actual: status_is_success(example, status),
                      "manual page examples")


def scripts_run_targets(source):
    """The targets scripts/run builds, as its `cmake --build ... --target ...` line names them."""
    with open(os.path.join(source, "scripts", "run")) as script:
        for line in script:
            if "cmake --build" not in line or "--target" not in line:
                continue
            targets = []
            words = shlex.split(line)
            for word in words[words.index("--target") + 1:]:
                if word.startswith("-"):
                    break
                targets.append(word)
            return targets
    raise SystemExit("scripts/run names no target to build")


def build_tree(source, tree):
    jobs = str(min(4, len(os.sched_getaffinity(0))))
    subprocess.run(["cmake", "--preset", "release", "-B", tree], cwd=source, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", tree, "-j", jobs, "--target"] + scripts_run_targets(source),
                   check=True, stdout=subprocess.DEVNULL)
    return 0


def main():
    mode, source, tree = sys.argv[1:4]
    return {"tree": build_tree, "documents": check_documents, "manuals": check_manuals}[mode](
        source, tree)


if __name__ == "__main__":
    sys.exit(main())
