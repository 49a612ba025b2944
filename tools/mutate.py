#!/usr/bin/env python3
"""Mutation testing for holdline: break one line of the game, see whether a test fails.

The script lists every place in the given source folders/files where one rule can change
the code (a relational or arithmetic operator, a logical connective, a constant, true/false,
a statement, a branch, a returned value), skipping comments, string and character literals
and preprocessor lines. It picks a seeded random sample of those mutants, applies each one in
a worker worktree of its own (never in a developer's tree), rebuilds incrementally, runs the
test suite with a timeout, restores the file and records the outcome:

  killed        a test failed (or timed out, or crashed)
  survived      every test passed: the mutant is a fault nobody notices, or an equivalent
  build-failed  the mutant did not compile (not counted in the kill rate)
  stale         (--rerun only) the mutated line is no longer in the source

Outcomes go to OUT.json and OUT.csv, and a summary per folder is printed and written to
OUT.txt. The kill rate is killed / (killed + survived).

Examples:
  tools/mutate.py --list src/battle src/game             # how many mutants each rule gives
  tools/mutate.py --count 110 --seed 1 --out /tmp/mut/battle-game src/battle src/game
  tools/mutate.py --rerun /tmp/mut/battle-game.json --only survived --out /tmp/mut/after

Workers are git worktrees /work/wt/mut-worker-<tag>-<n> (detached at --rev, default HEAD of
the tree the script runs from; commit your tests first), each with its own build directory
configured with -DHOLDLINE_BENCH=OFF. They are reused between runs; remove them with
--clean-workers.
"""

from __future__ import annotations

import argparse
import csv
import json
import os
import queue
import random
import re
import subprocess
import sys
import threading
import time
from dataclasses import asdict, dataclass, field
from pathlib import Path

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")


# ---------------------------------------------------------------------------------------------
# Reading the source: blank out comments and literals so no rule touches them.


def mask_source(text: str) -> str:
    """Returns text of the same length in which comments, string and character literals
    (raw strings included) and preprocessor lines are replaced by spaces (newlines kept)."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a: int, b: int) -> None:
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            i += 1
            continue
        if line_start and c == "#":
            # preprocessor line, with continuations
            j = i
            while j < n:
                if text[j] == "\n" and text[j - 1] != "\\":
                    break
                j += 1
            blank(i, j)
            i = j
            continue
        line_start = False
        if c == "\n":
            line_start = True
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i + m.end())
                end = n if end < 0 else end + len(m.group(1)) + 2
                blank(i, end)
                i = end
            else:
                i += 1
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1  # digit separator 1'000
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i, min(j + 1, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# The rules. Each gives (start, end, replacement) spans over the masked text of one file.


@dataclass
class Mutant:
    id: int
    file: str
    line: int
    col: int
    rule: str
    original: str
    replacement: str
    source_line: str
    status: str = "pending"
    seconds: float = 0.0
    failing: str = ""
    start: int = field(default=0, repr=False)
    end: int = field(default=0, repr=False)


SWAPS = {
    "rel": [(r"(?<=[\s)\w\]])<(?=\s)", "<="), (r"(?<=\s)<=(?=\s)", "<"),
            (r"(?<=\s)>(?=\s)", ">="), (r"(?<=\s)>=(?=\s)", ">"),
            (r"(?<=\s)==(?=\s)", "!="), (r"(?<=\s)!=(?=\s)", "==")],
    "arith": [(r"(?<=\s)\+(?=\s)", "-"), (r"(?<=\s)-(?=\s)", "+"),
              (r"(?<=\s)\+=(?=\s)", "-="), (r"(?<=\s)-=(?=\s)", "+="),
              (r"(?<=\s)\*(?=\s)", "/"), (r"(?<=\s)/(?=\s)", "*"),
              (r"\+\+", "--"), (r"(?<![-])--(?![-])", "++")],
    "logic": [(r"(?<=\s)&&(?=\s)", "||"), (r"(?<=\s)\|\|(?=\s)", "&&")],
    "bool": [(r"\btrue\b", "false"), (r"\bfalse\b", "true")],
}

NUMBER = re.compile(r"(?<![\w.])(\d+\.\d*|\.\d+|\d+)([eE][-+]?\d+)?([fFuUlL]*)(?![\w.])")
STATEMENT_SKIP = re.compile(
    r"^\s*(return|break|continue|case|default|using|namespace|typedef|template|static_assert|"
    r"public|private|protected|friend|struct|class|enum|extern|goto)\b")
DECLARATION = re.compile(
    r"^\s*(const\s+|static\s+|constexpr\s+|inline\s+|virtual\s+|explicit\s+|auto\b|void\b|unsigned\b|int\b|float\b|double\b|bool\b|"
    r"char\b|long\b|std::\w+\s*<|std::\w+\s+\w|[A-Z]\w*\s*[&*]?\s+\w+\s*(=|;|\{|\())")


def find_matching(masked: str, open_at: int) -> int:
    depth = 0
    for k in range(open_at, len(masked)):
        if masked[k] == "(":
            depth += 1
        elif masked[k] == ")":
            depth -= 1
            if depth == 0:
                return k
    return -1


def spans_for(masked: str) -> list[tuple[int, int, str, str]]:
    """Every (start, end, rule, replacement) that one rule gives in this file."""
    found: list[tuple[int, int, str, str]] = []
    for rule, table in SWAPS.items():
        for pattern, repl in table:
            for m in re.finditer(pattern, masked):
                found.append((m.start(), m.end(), rule, repl))
    for m in NUMBER.finditer(masked):
        body, exp, suffix = m.group(1), m.group(2) or "", m.group(3)
        if "." in body or exp:
            value = float(body + exp)
            alts = {value + 1.0, value - 1.0, 0.0} - {value}
            for v in sorted(alts):
                v = round(v, 9)
                text = (repr(v) if v != int(v) else f"{int(v)}.0") + suffix
                found.append((m.start(), m.end(), "const", f"({text})" if v < 0 else text))
        else:
            value = int(body)
            for v in sorted({value + 1, value - 1, 0} - {value}):
                found.append((m.start(), m.end(), "const", f"{v}{suffix}" if v >= 0 else f"({v}{suffix})"))
    # branches: the condition of an if made always false, and negated
    for m in re.finditer(r"\bif\s*\(", masked):
        open_at = m.end() - 1
        if masked[m.start() - 10:m.start()].rstrip().endswith("constexpr"):
            continue
        close = find_matching(masked, open_at)
        if close < 0 or masked[open_at + 1:close].lstrip().startswith(("auto", "const", "int ")):
            continue
        inner = masked[open_at + 1:close]
        if ";" in inner:  # if with an initialiser
            continue
        found.append((open_at + 1, close, "branch-off", "false"))
        found.append((open_at + 1, close, "branch-negate", "!(" + "{orig}" + ")"))
    # statements: an expression statement on one line (a call, an assignment), deleted
    offset = 0
    for line in masked.splitlines(keepends=True):
        s = line.strip()
        before = masked[:offset].rstrip()
        starts_statement = not before or before[-1] in ";{}:)" or before.endswith("else")
        if (s.endswith(";") and starts_statement and re.match(r"^[\w(*]", s)
                and ("(" in s or "=" in s or "++" in s or "--" in s)
                and s.count("(") == s.count(")") and not STATEMENT_SKIP.match(line)
                and not DECLARATION.match(line) and not s.startswith(("if", "for", "while", "switch", "do "))
                and not re.search(r"=\s*(default|delete)\s*;$", s)):
            a = offset + len(line) - len(line.lstrip())
            b = offset + len(line.rstrip())
            found.append((a, b, "delete-stmt", ";"))
        offset += len(line)
    # returned values: a value return replaced by the default value of its type
    for m in re.finditer(r"\breturn\s+([^;]+);", masked):
        expr = m.group(1).strip()
        if expr in ("{}", "0", "false", "true", "nullptr", "0.0f") or "*this" in expr:
            continue
        found.append((m.start(1), m.start(1) + len(m.group(1).rstrip()), "return-default", "{}"))
    return found


def line_col(text: str, pos: int) -> tuple[int, int]:
    line = text.count("\n", 0, pos) + 1
    col = pos - (text.rfind("\n", 0, pos) + 1) + 1
    return line, col


def source_files(root: Path, paths: list[str]) -> list[Path]:
    files: list[Path] = []
    for p in paths:
        full = root / p
        if full.is_dir():
            files += sorted(f for f in full.rglob("*") if f.suffix in SOURCE_SUFFIXES)
        elif full.is_file():
            files.append(full)
        else:
            sys.exit(f"mutate: no such source folder or file: {p}")
    return files


def all_mutants(root: Path, files: list[Path]) -> list[Mutant]:
    result: list[Mutant] = []
    for f in files:
        text = f.read_text()
        masked = mask_source(text)
        lines = text.splitlines()
        for start, end, rule, repl in spans_for(masked):
            original = text[start:end]
            replacement = repl.replace("{orig}", original)
            ln, col = line_col(text, start)
            result.append(Mutant(0, str(f.relative_to(root)), ln, col, rule, original, replacement,
                                 lines[ln - 1].strip(), start=start, end=end))
    result.sort(key=lambda m: (m.file, m.start, m.rule, m.replacement))
    for i, m in enumerate(result):
        m.id = i
    return result


def folder_of(path: str, groups: list[str]) -> str:
    best = ""
    for g in groups:
        g = g.rstrip("/")
        if (path == g or path.startswith(g + "/")) and len(g) > len(best):
            best = g
    return best or os.path.dirname(path)


def draw(pool: list[Mutant], count: int, rng: random.Random, balanced: bool) -> list[Mutant]:
    """count mutants of pool. Balanced: each draw first picks a rule evenly, then a mutant of
    that rule, so the many constants of the tables do not crowd out the operators and branches."""
    if not balanced:
        return rng.sample(pool, min(count, len(pool)))
    by_rule: dict[str, list[Mutant]] = {}
    for m in pool:
        by_rule.setdefault(m.rule, []).append(m)
    chosen: list[Mutant] = []
    while len(chosen) < count and by_rule:
        rule = rng.choice(sorted(by_rule))
        chosen.append(by_rule[rule].pop(rng.randrange(len(by_rule[rule]))))
        if not by_rule[rule]:
            del by_rule[rule]
    return chosen


def sample(mutants: list[Mutant], groups: list[str], count: int, seed: int, per_group: bool,
           balanced: bool) -> list[Mutant]:
    rng = random.Random(seed)
    if not per_group:
        return sorted(draw(mutants, count, rng, balanced), key=lambda m: m.id)
    chosen: list[Mutant] = []
    for g in groups:
        pool = [m for m in mutants if folder_of(m.file, groups) == g.rstrip("/")]
        chosen += draw(pool, count, rng, balanced)
    return sorted(chosen, key=lambda m: m.id)


def relocate(m: Mutant, text: str) -> bool:
    """Finds a mutant of an earlier report in today's source by its line's text: the nearest
    line with the same text, the same column. False when the line is gone."""
    lines = text.splitlines(keepends=True)
    candidates = [i for i, l in enumerate(lines) if l.strip() == m.source_line]
    if not candidates:
        return False
    i = min(candidates, key=lambda k: abs(k + 1 - m.line))
    start = sum(len(l) for l in lines[:i]) + m.col - 1
    if text[start:start + len(m.original)] != m.original:
        return False
    m.line, m.start, m.end = i + 1, start, start + len(m.original)
    return True


# ---------------------------------------------------------------------------------------------
# Workers: one worktree and build directory each.


def run(cmd: list[str], cwd: Path, timeout: float | None = None) -> subprocess.CompletedProcess:
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=timeout, start_new_session=True)


def run_killable(cmd: list[str], cwd: Path, timeout: float) -> tuple[int | None, str]:
    """Runs cmd in a process group of its own; on timeout the whole group is ended."""
    p = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                         start_new_session=True)
    try:
        out, _ = p.communicate(timeout=timeout)
        return p.returncode, out
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, 9)
        out, _ = p.communicate()
        return None, out


def build(worker: Path, jobs: int) -> tuple[int | None, str]:
    """Incremental build; a compiler killed for want of memory (the machine is shared) is
    retried after a pause instead of being taken for a mutant that does not compile."""
    for attempt in range(4):
        rc, out = run_killable(["cmake", "--build", "build", "-j", str(jobs)], worker, 1800)
        if rc == 0 or "Killed signal" not in out:
            return rc, out
        time.sleep(20 * (attempt + 1))
    return rc, out


def prepare_worker(repo: Path, path: Path, rev: str, jobs: int, log) -> None:
    if not (path / ".git").exists():
        r = run(["git", "worktree", "add", "--detach", str(path), rev], repo)
        if r.returncode:
            raise RuntimeError(f"git worktree add {path}: {r.stdout}")
    else:
        run(["git", "checkout", "--", "."], path)
        r = run(["git", "checkout", "--detach", rev], path)
        if r.returncode:
            raise RuntimeError(f"git checkout in {path}: {r.stdout}")
    if not (path / "build" / "build.ninja").exists():
        r = run(["cmake", "-S", ".", "-B", "build", "-G", "Ninja", "-DHOLDLINE_BENCH=OFF"], path)
        if r.returncode:
            raise RuntimeError(f"cmake configure in {path}: {r.stdout[-2000:]}")
    log(f"{path.name}: building {rev[:10]} (first build of a worker takes a few minutes)")
    rc, out = build(path, jobs)
    if rc != 0:
        raise RuntimeError(f"the unmutated tree does not build in {path}: {out[-3000:]}")
    rc, out = run_killable(["ctest", "--test-dir", "build", "-j", str(jobs), "--timeout", "120"], path, 900)
    if rc != 0:
        raise RuntimeError(f"the unmutated suite fails in {path}; fix that first:\n{out[-3000:]}")


FAILED_TEST = re.compile(r"^\s*\d+ - (\S+) \((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted|Exception|\w+)\)", re.M)


def evaluate(m: Mutant, worker: Path, jobs: int, test_timeout: int, suite_timeout: int) -> None:
    f = worker / m.file
    original = f.read_bytes()
    text = original.decode()
    if text[m.start:m.end] != m.original:
        m.status, m.failing = "stale", "source moved"
        return
    t0 = time.monotonic()
    try:
        f.write_text(text[:m.start] + m.replacement + text[m.end:])
        rc, out = build(worker, jobs)
        if rc != 0:
            m.status = "build-failed"
            err = re.search(r"error: (.*)", out)
            m.failing = err.group(1)[:160] if err else "build"
            return
        rc, out = run_killable(["ctest", "--test-dir", "build", "-j", str(jobs), "--timeout", str(test_timeout),
                                "--stop-on-failure"], worker, suite_timeout)
        if rc == 0:
            m.status = "survived"
        else:
            m.status = "killed"
            failed = FAILED_TEST.findall(out)
            m.failing = failed[0][0] if failed else ("suite timeout" if rc is None else "ctest")
    finally:
        f.write_bytes(original)
        m.seconds = round(time.monotonic() - t0, 1)


# ---------------------------------------------------------------------------------------------
# Reports


def summary(mutants: list[Mutant], groups: list[str]) -> str:
    rows = {}
    for m in mutants:
        g = folder_of(m.file, groups)
        r = rows.setdefault(g, {"killed": 0, "survived": 0, "build-failed": 0, "stale": 0, "pending": 0})
        r[m.status] = r.get(m.status, 0) + 1
    lines = [f"{'folder':<20} {'sampled':>7} {'killed':>6} {'survived':>8} {'build-failed':>12} {'stale':>5} {'kill rate':>9}"]
    total = {"n": 0, "killed": 0, "survived": 0, "build-failed": 0, "stale": 0}
    for g in sorted(rows):
        r = rows[g]
        n = sum(r.values())
        judged = r["killed"] + r["survived"]
        rate = f"{100.0 * r['killed'] / judged:.1f} %" if judged else "-"
        lines.append(f"{g:<20} {n:>7} {r['killed']:>6} {r['survived']:>8} {r['build-failed']:>12} {r['stale']:>5} {rate:>9}")
        total["n"] += n
        for k in ("killed", "survived", "build-failed", "stale"):
            total[k] += r[k]
    judged = total["killed"] + total["survived"]
    rate = f"{100.0 * total['killed'] / judged:.1f} %" if judged else "-"
    lines.append(f"{'all':<20} {total['n']:>7} {total['killed']:>6} {total['survived']:>8} "
                 f"{total['build-failed']:>12} {total['stale']:>5} {rate:>9}")
    survivors = [m for m in mutants if m.status == "survived"]
    if survivors:
        lines.append("")
        lines.append("survivors:")
        for m in survivors:
            lines.append(f"  #{m.id} {m.file}:{m.line}:{m.col} [{m.rule}] {m.original!r} -> {m.replacement!r}   | {m.source_line}")
    return "\n".join(lines)


def write_reports(out: Path, mutants: list[Mutant], groups: list[str], meta: dict) -> None:
    out.parent.mkdir(parents=True, exist_ok=True)
    records = [{k: v for k, v in asdict(m).items() if k not in ("start", "end")} for m in mutants]
    tmp = out.with_suffix(".json.tmp")
    tmp.write_text(json.dumps({"meta": meta, "mutants": records}, indent=1))
    tmp.replace(out.with_suffix(".json"))
    with open(out.with_suffix(".csv"), "w", newline="") as fh:
        w = csv.DictWriter(fh, fieldnames=list(records[0].keys()) if records else ["id"])
        w.writeheader()
        w.writerows(records)
    out.with_suffix(".txt").write_text(summary(mutants, groups) + "\n")


# ---------------------------------------------------------------------------------------------


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("paths", nargs="*", help="source folders or files, relative to the repository root")
    ap.add_argument("--count", type=int, default=50, help="mutants to sample (per path with --per-path)")
    ap.add_argument("--per-path", action="store_true", help="sample --count mutants from each path")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--uniform", action="store_true",
                    help="sample the mutants uniformly (default: each draw picks a rule evenly first)")
    ap.add_argument("--rules", default="", help="comma-separated rules to use (default all): " +
                    ",".join(list(SWAPS) + ["const", "branch-off", "branch-negate", "delete-stmt", "return-default"]))
    ap.add_argument("--workers", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=3, help="build and ctest parallelism per worker")
    ap.add_argument("--test-timeout", type=int, default=120, help="seconds per test")
    ap.add_argument("--suite-timeout", type=int, default=900, help="seconds for the whole suite")
    ap.add_argument("--rev", default="HEAD", help="commit the workers check out (default HEAD)")
    ap.add_argument("--worker-dir", default="/work/wt", help="where worker worktrees go")
    ap.add_argument("--tag", default="", help="worker name tag (default: the name of this tree)")
    ap.add_argument("--out", default="build/mutants/report", help="report path without suffix")
    ap.add_argument("--list", action="store_true", help="only count the mutants per rule and print the sample")
    ap.add_argument("--rerun", help="a JSON report: run its mutants again (at --rev) instead of sampling")
    ap.add_argument("--only", default="", help="with --rerun: only mutants of these statuses (comma-separated)")
    ap.add_argument("--ids", default="", help="only these mutant ids (comma-separated)")
    ap.add_argument("--clean-workers", action="store_true", help="remove this tree's worker worktrees and exit")
    args = ap.parse_args()

    root = Path(run(["git", "rev-parse", "--show-toplevel"], Path.cwd()).stdout.strip())
    tag = args.tag or root.name
    workers = [Path(args.worker_dir) / f"mut-worker-{tag}-{i}" for i in range(1, args.workers + 1)]
    if args.clean_workers:
        for w in sorted(Path(args.worker_dir).glob(f"mut-worker-{tag}-*")):
            print(run(["git", "worktree", "remove", "--force", str(w)], root).stdout.strip() or f"removed {w}")
        return 0

    rev = run(["git", "rev-parse", args.rev], root).stdout.strip()
    if args.rerun:
        data = json.loads(Path(args.rerun).read_text())
        groups = data["meta"]["paths"]
        statuses = set(filter(None, args.only.split(",")))
        chosen = [Mutant(**{k: v for k, v in r.items()}) for r in data["mutants"]
                  if not statuses or r["status"] in statuses]
        for m in chosen:
            text = run(["git", "show", f"{rev}:{m.file}"], root).stdout
            m.status, m.failing, m.seconds = "pending", "", 0.0
            if not relocate(m, text):
                m.status, m.failing = "stale", "line gone"
    else:
        if not args.paths:
            ap.error("give source folders or files, or --rerun")
        groups = [p.rstrip("/") for p in args.paths]
        pool = all_mutants(root, source_files(root, args.paths))
        rules = set(filter(None, args.rules.split(",")))
        if rules:
            pool = [m for m in pool if m.rule in rules]
        if args.list:
            counts: dict[str, int] = {}
            for m in pool:
                counts[m.rule] = counts.get(m.rule, 0) + 1
            print(f"{len(pool)} mutants: " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
        chosen = sample(pool, groups, args.count, args.seed, args.per_path, not args.uniform)
    if args.ids:
        ids = {int(x) for x in args.ids.split(",")}
        chosen = [m for m in chosen if m.id in ids]
    if args.list:
        for m in chosen:
            print(f"#{m.id} {m.file}:{m.line}:{m.col} [{m.rule}] {m.original!r} -> {m.replacement!r}   | {m.source_line}")
        return 0

    out = Path(args.out) if os.path.isabs(args.out) else root / args.out
    meta = {"rev": rev, "paths": groups, "seed": args.seed, "count": args.count, "started": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())}
    lock = threading.Lock()

    def log(msg: str) -> None:
        with lock:
            print(msg, flush=True)

    todo: queue.Queue[Mutant] = queue.Queue()
    for m in chosen:
        if m.status == "pending":
            todo.put(m)
    log(f"mutate: {todo.qsize()} mutants at {rev[:10]} on {len(workers)} workers; report {out}.json/.csv/.txt")
    done = [0]

    def work(path: Path) -> None:
        try:
            prepare_worker(root, path, rev, args.jobs, log)
        except Exception as e:  # noqa: BLE001 - the worker stops, the others go on
            log(f"{path.name}: {e}")
            return
        while True:
            try:
                m = todo.get_nowait()
            except queue.Empty:
                return
            evaluate(m, path, args.jobs, args.test_timeout, args.suite_timeout)
            with lock:
                done[0] += 1
                print(f"[{done[0]}/{len(chosen)}] #{m.id} {m.status:<12} {m.file}:{m.line} [{m.rule}] "
                      f"{m.original!r} -> {m.replacement!r} {m.failing} ({m.seconds}s)", flush=True)
                write_reports(out, chosen, groups, meta)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    write_reports(out, chosen, groups, meta)
    print(summary(chosen, groups))
    return 0 if all(m.status != "pending" for m in chosen) else 1


if __name__ == "__main__":
    sys.exit(main())
