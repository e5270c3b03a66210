"""Checks that what the README points at is there: every ./scripts/... it
names exists and answers --help (naming the subcommand the README gives it,
if any), every end-to-end test topic it cites is a test suite of the client's
tests, every test it names as Suite.Name exists, every page it links to
exists, and every picture it shows exists."""

import os
import re
import subprocess
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
    README = f.read()


def code_texts(text):
    """The texts of the fenced blocks, then of the code spans outside them."""
    blocks = re.findall(r"^```[a-z]*\n(.*?)^```", text, flags=re.S | re.M)
    rest = re.sub(r"^```[a-z]*\n.*?^```", "", text, flags=re.S | re.M)
    return blocks + re.findall(r"`([^`\n]+)`", rest)


def script_commands():
    """(script, subcommand or None) for every ./scripts/... in code."""
    found = set()
    for code in code_texts(README):
        for name, word in re.findall(r"\./scripts/([A-Za-z0-9_.-]+)(?: +([a-z][a-z-]*))?", code):
            found.add((name, word or None))
    return sorted(found, key=lambda c: (c[0], c[1] or ""))


class ReadmeCommands(unittest.TestCase):
    def test_every_script_named_exists_and_answers_help(self):
        commands = script_commands()
        self.assertIn(("run", None), commands)
        helped = {}
        for name, word in commands:
            with self.subTest(script=name, subcommand=word):
                path = os.path.join(ROOT, "scripts", name)
                self.assertTrue(os.path.isfile(path), f"scripts/{name} does not exist")
                self.assertTrue(os.access(path, os.X_OK), f"scripts/{name} is not executable")
                if name not in helped:
                    done = subprocess.run([path, "--help"], capture_output=True, text=True,
                                          timeout=30, stdin=subprocess.DEVNULL)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertTrue(done.stdout.startswith("Usage: scripts/" + name),
                                    done.stdout[:200])
                    helped[name] = done.stdout
                if word is not None:
                    self.assertRegex(helped[name], r"\b" + re.escape(word) + r"\b",
                                     f"scripts/{name} --help does not name '{word}'")

    def test_every_test_topic_cited_is_a_test_suite(self):
        topics = set(re.findall(r"`([A-Za-z]+EndToEnd)`", README))
        self.assertTrue(topics, "the README cites no end-to-end test topic")
        sources = ""
        folder = os.path.join(ROOT, "client", "tests")
        for name in sorted(os.listdir(folder)):
            if name.endswith(".cpp"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    sources += f.read()
        for topic in sorted(topics):
            with self.subTest(topic=topic):
                self.assertRegex(sources, r"\bTEST(_F)?\(" + topic + r",",
                                 f"no test suite {topic} in client/tests")

    def test_every_test_named_exists(self):
        """A test the README names as Suite.Name is a test of the tree."""
        named = set(re.findall(r"`([A-Z][A-Za-z0-9]*)\.([A-Z][A-Za-z0-9]*)`", README))
        self.assertTrue(named, "the README names no test")
        sources = ""
        for folder in ("client", "lib", "launcher"):
            for top, _, files in os.walk(os.path.join(ROOT, folder)):
                for name in sorted(files):
                    if name.endswith("_test.cpp"):
                        with open(os.path.join(top, name), encoding="utf-8") as f:
                            sources += f.read()
        for suite, test in sorted(named):
            with self.subTest(test=f"{suite}.{test}"):
                pattern = r"\bTEST(_F)?\(" + suite + r",\s*" + test + r"\)"
                self.assertTrue(re.search(pattern, sources), f"no test {suite}.{test}")

    def test_every_page_linked_exists(self):
        """The README's links to the tree's files, and theirs back, lead to a
        file: a page moved or renamed breaks no link."""
        pages = ["README.md"]
        checked = set()
        while pages:
            page = pages.pop()
            if page in checked:
                continue
            checked.add(page)
            with open(os.path.join(ROOT, page), encoding="utf-8") as f:
                text = f.read()
            for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", text):
                if re.match(r"[a-z]+:", target):
                    continue
                path = os.path.normpath(os.path.join(os.path.dirname(page), target))
                with self.subTest(page=page, link=target):
                    self.assertTrue(os.path.isfile(os.path.join(ROOT, path)), path)
                if path.endswith(".md"):
                    pages.append(path)
        self.assertIn(os.path.join("docs", "server-answers.md"), checked)

    def test_every_picture_shown_exists(self):
        pictures = re.findall(r"!\[[^\]]*\]\(([^)]+)\)", README)
        self.assertTrue(pictures)
        for picture in pictures:
            with self.subTest(picture=picture):
                self.assertTrue(os.path.isfile(os.path.join(ROOT, picture)), picture)


if __name__ == "__main__":
    unittest.main()
