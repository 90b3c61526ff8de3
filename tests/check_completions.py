#!/usr/bin/env python3
"""Types on namedice's command line in bash, zsh or fish, TAB and all, and
checks what the completions installed below a prefix offer and what TAB puts
on the line.

Usage: check_completions.py bash|zsh|fish SHELL PREFIX [BASH_COMPLETION]

The shell runs interactively on a pseudo-terminal and loads the completions
as it loads them for a user: bash through bash-completion's loader, zsh from
its fpath after compinit, fish from the vendor folder below XDG_DATA_DIRS.
In it, namedice is a function that prints its arguments, so that each case
types "namedice WORDS", TAB, "Z" and Enter: the printed arguments show what
TAB inserted, and whether a space came after it ("-nZ" or "-n", "Z").

What is offered is read where each shell keeps it: bash's COMPREPLY and its
nospace setting, the words zsh's compadd was given with their prefixes and
suffixes, and fish's own `complete -C`.
"""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

# No wait is timed to let something happen: each waits for its output, and
# this only bounds how long a shell that never answers is waited for.
TIMEOUT = 60

SHORT = ["-n", "-f", "-s"]
LONG_WITH_VALUE = ["--gender", "--seed", "--skip", "--format", "--spelling"]
FLAGS = ["--unique", "--header", "--plain", "--help", "--version"]


def words(text):
    return text.split(" ")


class Case:
    """What is typed after "namedice ", what the line then is after TAB
    (a trailing space where one is inserted), and the words offered: each as
    the shell would put it in place of the last word, with the space after
    it where the shell adds one. fish's `complete -C` does not tell where a
    space follows, so for fish the words are compared without it; its typed
    cases show the spaces.

    `inserted` and `offered` are either one value for every shell or a dict
    by shell name."""

    def __init__(self, typed, inserted, offered):
        self.typed = typed
        self.inserted = inserted
        self.offered = offered

    def expected(self, field, shell):
        value = getattr(self, field)
        return value[shell] if isinstance(value, dict) else value


CASES = [
    # -n, -f and -s take their count glued to the letter ("-n 5" prints one
    # name): TAB offers nothing and adds no space, and neither does fish
    # turn "-f" into "-gf", which holds an f.
    *(Case(option, option, []) for option in SHORT + ["-N", "-S"]),
    Case("-n5", "-n5", []),
    # -g: its letters, glued on.
    Case("-g", "-g", ["-gm ", "-gf ", "-gx "]),
    Case("-gf", "-gf ", ["-gf "]),
    Case("-gx", "-gx ", ["-gx "]),
    # Every option. A short option that takes a value gets no space after
    # it; bash has one space setting for the whole list, so there nothing
    # does. fish puts a space after every option it completes, so it offers
    # -g with its letters and leaves out -n, -f and -s.
    Case(
        "-",
        "-",
        {
            "bash": SHORT
            + ["-gm", "-gf", "-gx"]
            + [option + "=" for option in LONG_WITH_VALUE]
            + FLAGS,
            "zsh": SHORT
            + ["-g"]
            + [option + "=" for option in LONG_WITH_VALUE]
            + [flag + " " for flag in FLAGS],
            "fish": ["-gm", "-gf", "-gx"] + LONG_WITH_VALUE + FLAGS,
        },
    ),
    Case("--he", "--he", ["--header ", "--help "]),
    Case("--uni", "--unique ", ["--unique "]),
    # A long option with a value: bash and zsh complete it with "=" and no
    # space; fish completes "--format" and a space, and offers the values in
    # the next word, which namedice reads as well.
    *(
        Case(
            option[:4],
            {"bash": option + "=", "zsh": option + "=", "fish": option + " "},
            {"bash": [option + "="], "zsh": [option + "="], "fish": [option]},
        )
        for option in ["--format", "--gender", "--spelling"]
    ),
    # Values after "=" and in the next word.
    Case(
        "--format=",
        "--format=",
        ["--format=" + value + " " for value in words("text tsv csv jsonl")],
    ),
    Case("--format=cs", "--format=csv ", ["--format=csv "]),
    Case(
        "--format ",
        "--format ",
        [value + " " for value in words("text tsv csv jsonl")],
    ),
    Case("--format j", "--format jsonl ", ["jsonl "]),
    Case(
        "--gender=",
        "--gender=",
        ["--gender=" + value + " " for value in words("male female none mixed")],
    ),
    Case("--gender=m", "--gender=m", ["--gender=male ", "--gender=mixed "]),
    Case("--gender f", "--gender female ", ["female "]),
    Case("--gender n", "--gender none ", ["none "]),
    Case(
        "--spelling=",
        "--spelling=",
        ["--spelling=" + value + " " for value in words("listed plain german")],
    ),
    Case("--spelling=g", "--spelling=german ", ["--spelling=german "]),
    Case(
        "--spelling ",
        "--spelling ",
        [value + " " for value in words("listed plain german")],
    ),
    # A number follows --seed and --skip: nothing is offered, options least
    # of all ("--seed -" is a bad seed).
    *(Case(typed, typed, []) for typed in ["--seed=", "--skip=", "--seed ", "--skip "]),
    Case("--seed -", "--seed -", []),
    Case("--seed=4", "--seed=4", []),
    # After a finished option, the options again.
    Case("--format=csv --he", "--format=csv --he", ["--header ", "--help "]),
    Case("--seed 7 -g", "--seed 7 -g", ["-gm ", "-gf ", "-gx "]),
]


class Terminal:
    """A program on a pseudo-terminal: keys in, output searched for."""

    def __init__(self, argv, env):
        self.name = os.path.basename(argv[0])
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                # Room for every list a shell prints, so that none asks
                # first whether to show it.
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 60, 200, 0, 0))
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.output = b""

    def type(self, keys):
        os.write(self.fd, keys.encode())

    def wait_for(self, pattern, what):
        """Reads until `pattern` matches; returns the match and drops the
        output up to its end."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            match = re.search(pattern, self.output)
            if match:
                self.output = self.output[match.end():]
                return match
            left = deadline - time.monotonic()
            chunk = None
            if left > 0 and select.select([self.fd], [], [], left)[0]:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:  # the shell is gone
                    chunk = b""
            if not chunk:
                if chunk is None and left > 0:
                    continue
                tail = self.output[-3000:].decode(errors="replace")
                sys.exit(f"{self.name}: no {what} within {TIMEOUT} s; the terminal showed:\n{tail}")
            self.output += chunk

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


READY = "namedice-session-ready"
MISSING = "namedice-completion-missing"

# The stand-in for the program: its arguments, each in brackets.
STAND_IN = {
    "bash": "namedice() { printf 'ARGS'; printf '[%s]' \"$@\"; printf 'END\\n'; }",
    "zsh": "namedice() { printf 'ARGS'; printf '[%s]' \"$@\"; printf 'END\\n'; }",
    "fish": "function namedice; printf 'ARGS'; printf '[%s]' $argv; printf 'END\\n'; end",
}

# bash: _namedice runs inside a wrapper that writes down what it left in
# COMPREPLY, and whether bash is to put a space after it.
BASH_RC = r"""
PS1='$ '
HISTFILE=
source "$NAMEDICE_BASH_COMPLETION"
__load_completion namedice || echo namedice-completion-missing
eval "__offer$(declare -f _namedice)"
_namedice() {
  __offer_namedice "$@"
  local status=$?
  {
    compopt | grep -q -- '-o nospace' && echo nospace || echo space
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}"
  } >"$NAMEDICE_OFFERED"
  return $status
}
"""

# zsh: compadd, as _arguments calls it, also writes down each word that
# matches, with the prefixes it gets and the suffix after it (a space where
# none is given). Calls that only ask which words match pass straight on.
ZSH_RC = r"""
PS1='$ '
unset HISTFILE
fpath=("$NAMEDICE_PREFIX/share/zsh/site-functions" $fpath)
autoload -Uz compinit && compinit -u -D
(( $+_comps[namedice] )) || echo namedice-completion-missing
compadd() {
  if (( ${@[(I)-[OAD]*]} )); then
    builtin compadd "$@"
    return
  fi
  local -a __matched
  builtin compadd -O __matched "$@"
  local __prefix= __suffix=' ' __i=1 __option __letter __rest
  # The options with a value, given apart or glued on (-S '' or -qS=).
  while (( __i <= $# )); do
    __option=${@[__i]}
    [[ $__option == -- || $__option == - || $__option != -* ]] && break
    __rest=${__option#-}
    while [[ -n $__rest ]]; do
      __letter=${__rest[1]}
      __rest=${__rest[2,-1]}
      if [[ $__letter == [PSpsiIWdJVXxrRMFOADE] ]]; then
        if [[ -z $__rest ]]; then
          (( __i++ ))
          __rest=${@[__i]}
        fi
        case $__letter in
          P) __prefix=$__rest ;;
          S) __suffix=$__rest ;;
        esac
        break
      fi
    done
    (( __i++ ))
  done
  local __word
  for __word in $__matched; do
    print -r -- "$IPREFIX$__prefix$__word$__suffix" >>$NAMEDICE_OFFERED
  done
  builtin compadd "$@"
}
"""

FISH_RC = r"""
function fish_prompt; echo -n '$ '; end
set -g fish_greeting
"""


def session(shell, program, prefix, scratch, offered_file, bash_completion):
    home = os.path.join(scratch, "home")
    os.makedirs(home, exist_ok=True)
    env = {
        "PATH": os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "TERM": "xterm",
        "LC_ALL": "C.UTF-8",
        "NAMEDICE_OFFERED": offered_file,
        "NAMEDICE_PREFIX": prefix,
    }
    rc = os.path.join(home, "rc")
    if shell == "bash":
        env["BASH_COMPLETION_USER_DIR"] = os.path.join(prefix, "share", "bash-completion")
        env["NAMEDICE_BASH_COMPLETION"] = bash_completion
        text = BASH_RC
        argv = [program, "--noprofile", "--rcfile", rc, "-i"]
    elif shell == "zsh":
        env["ZDOTDIR"] = home
        rc = os.path.join(home, ".zshrc")
        text = ZSH_RC
        argv = [program, "-i"]
    else:
        # fish sets its completion path in its own configuration, so only
        # the user's is left out, by giving it an empty home.
        env.update(XDG_DATA_DIRS=os.path.join(prefix, "share"),
                   XDG_CONFIG_HOME=home, XDG_DATA_HOME=home)
        text = FISH_RC
        argv = [program, "-i", "-C", "source " + rc]
    with open(rc, "w") as file:
        file.write(text + STAND_IN[shell] + f"\necho {READY}\n")
    return Terminal(argv, env), env


def offered_in_bash(typed, text):
    """COMPREPLY holds the text after the last "=" of the word (bash breaks
    words there); what is offered is the whole word."""
    lines = text.split("\n")[:-1]
    if not lines:
        return []
    space = "" if lines[0] == "nospace" else " "
    word = typed.split(" ")[-1]
    before = word[: word.rfind("=") + 1]
    return [before + item + space for item in lines[1:]]


def offered_in_fish(program, env, typed_list):
    """The words fish's `complete -C` gives for each line."""
    END = "namedice-offered-end"
    script = "".join(
        f"complete -C 'namedice {typed}'; printf '%s\\n' {END}\n" for typed in typed_list
    )
    result = subprocess.run([program, "-c", script], env=env, capture_output=True,
                            text=True, timeout=TIMEOUT, stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        sys.exit(f"fish -c failed ({result.returncode}): {result.stderr}")
    blocks = result.stdout.split(END + "\n")[:-1]
    return [[line.split("\t")[0] for line in block.splitlines()] for block in blocks]


def main():
    shell, program, prefix = sys.argv[1:4]
    bash_completion = sys.argv[4] if len(sys.argv) > 4 else None
    failures = []
    with tempfile.TemporaryDirectory(prefix=f"namedice-{shell}-") as scratch:
        offered_file = os.path.join(scratch, "offered")
        terminal, env = session(shell, program, prefix, scratch, offered_file,
                                bash_completion)
        try:
            ready = terminal.wait_for(f"{READY}|{MISSING}".encode(), "ready line")
            if ready.group(0) == MISSING.encode():
                sys.exit(f"{shell} did not find the completion for namedice below {prefix}")
            results = []
            for case in CASES:
                open(offered_file, "w").close()
                terminal.type(f"namedice {case.typed}\tZ\r")
                match = terminal.wait_for(rb"ARGS((?:\[[^\]\r\n]*\])*)END",
                                          f"arguments for {case.typed!r}")
                arguments = re.findall(r"\[([^\]]*)\]", match.group(1).decode())
                with open(offered_file) as file:
                    results.append((arguments, file.read()))
            terminal.type("exit\r")
        finally:
            terminal.close()
        if shell == "fish":
            fish_offered = offered_in_fish(program, env, [c.typed for c in CASES])
            if len(fish_offered) != len(CASES):
                sys.exit(f"fish's complete -C answered {len(fish_offered)} of "
                         f"{len(CASES)} lines")

    for number, (case, (arguments, text)) in enumerate(zip(CASES, results)):
        inserted = case.expected("inserted", shell)
        if arguments != (inserted + "Z").split():
            failures.append(f"namedice {case.typed}<TAB>: the line became "
                            f"{' '.join(arguments)!r} with Z typed after TAB, not "
                            f"{inserted + 'Z'!r}")
        expected = case.expected("offered", shell)
        if shell == "bash":
            offered = offered_in_bash(case.typed, text)
        elif shell == "zsh":
            offered = text.split("\n")[:-1]
        else:
            offered = fish_offered[number]
            expected = [word.rstrip(" ") for word in expected]
        if sorted(set(offered)) != sorted(expected):
            failures.append(f"namedice {case.typed}<TAB>: offered {sorted(set(offered))}, "
                            f"not {sorted(expected)}")

    for failure in failures:
        print(failure)
    # Two checks a case: the line, and what was offered.
    print(f"{shell}: {2 * len(CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
