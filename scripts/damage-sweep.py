#!/usr/bin/env python3
"""Feeds diravir-cli damaged inputs and counts how each run ended.

Usage: damage-sweep.py CLI_PATH [--runs N] [--seed S] [--kinds paradox,csv,order,selection]

Every run gets a freshly damaged copy of a good input: bytes overwritten (in the header more
often, where the readers decide how much to trust), the file cut short, or for catalogue folders
a table dropped, NUL bytes or CR-only line ends. A run ends in one of:
  read     exit 0 (the damage was harmless or in free text)
  refused  exit 1 or 2 with a message on standard error
  silent   exit 1 or 2 with nothing said (a fault: the user is left guessing)
  crash    killed by a signal
  hang     still running after the time-out
For catalogue imports a refused run must also leave the previous catalogue untouched and no
".new" file behind; a run that does not is counted as "damaged". Failing cases are kept under
the work folder for a look.
"""
import argparse
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT.parent / "shared" / "fixtures" / "paradox"
TIMEOUT = 20


def run(cli, args, env):
    try:
        p = subprocess.run([cli, *args], env=env, capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return "hang", b""
    if p.returncode < 0 or p.returncode >= 128:
        return "crash", p.stderr
    if p.returncode == 0:
        return "read", p.stderr
    return ("refused" if p.stderr.strip() else "silent"), p.stderr


def damage(data: bytes, rng: random.Random) -> bytes:
    b = bytearray(data)
    how = rng.random()
    if how < 0.25 and len(b) > 1:
        return bytes(b[: rng.randrange(1, len(b))])
    for _ in range(rng.randint(1, 4)):
        limit = min(len(b), 2048) if rng.random() < 0.6 else len(b)
        if limit:
            b[rng.randrange(limit)] = rng.choice([0x00, 0xFF, 0x80, 0x7F, 0x40, rng.randrange(256)])
    return bytes(b)


def tree_digest(folder: Path) -> str:
    h = hashlib.sha256()
    for f in sorted(folder.rglob("*")):
        if f.is_file():
            h.update(f.name.encode())
            h.update(f.read_bytes())
    return h.hexdigest()


class Sweep:
    def __init__(self, cli, work: Path, rng):
        self.cli, self.work, self.rng = cli, work, rng
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", DIRAVIR_REGISTRY=str(work / "registry.ini"))
        self.kept = work / "kept"
        self.kept.mkdir()

    def keep(self, kind, n, path: Path):
        target = self.kept / f"{kind}-{n}"
        if path.is_dir():
            shutil.copytree(path, target)
        else:
            shutil.copy(path, target)

    def install(self):
        root = self.work / "root"
        (root / "Catalog").mkdir(parents=True)
        shutil.copy(ROOT / "data" / "OKFurniture.ini", root / "Catalog" / "OKFurniture.ini")
        outcome, err = run(self.cli, ["install", "--config", "Sweep", "--root", str(root), "--catalog-from",
                                      str(ROOT / "data" / "catalog"), "--default"], self.env)
        if outcome != "read":
            sys.exit("install failed: " + err.decode(errors="replace"))

    def paradox(self, runs):
        tables = [p for p in FIXTURES.iterdir() if p.suffix.lower() == ".db"]
        counts = Counter()
        for n in range(runs):
            table = self.rng.choice(tables)
            case = self.work / f"px{n}"
            case.mkdir()
            target = case / table.name
            target.write_bytes(damage(table.read_bytes(), self.rng))
            for blob in (table.with_suffix(".MB"), table.with_suffix(".mb")):
                if blob.exists():
                    data = blob.read_bytes()
                    (case / blob.name).write_bytes(damage(data, self.rng) if self.rng.random() < 0.3 else data)
            outcome, _ = run(self.cli, ["paradox", "dump", str(target)], self.env)
            counts[outcome] += 1
            if outcome in ("crash", "hang", "silent"):
                self.keep("paradox", n, case)
            shutil.rmtree(case)
        return counts

    def csv(self, runs):
        demo = ROOT / "data" / "catalog"
        good = self.work / "good-catalog"
        outcome, err = run(self.cli, ["import", "--from", str(demo), "--to", str(good)], self.env)
        if outcome != "read":
            sys.exit("import of the demo catalogue failed: " + err.decode(errors="replace"))
        counts = Counter()
        for n in range(runs):
            case = self.work / f"csv{n}"
            shutil.copytree(demo, case)
            files = sorted(case.glob("*.csv"))
            victim = self.rng.choice(files)
            how = self.rng.random()
            if how < 0.1:
                victim.unlink()
            elif how < 0.2:
                victim.write_bytes(victim.read_bytes().replace(b"\r\n", b"\r").replace(b"\n", b"\r"))
            elif how < 0.3:
                data = bytearray(victim.read_bytes())
                data.insert(self.rng.randrange(len(data)), 0)
                victim.write_bytes(bytes(data))
            else:
                victim.write_bytes(damage(victim.read_bytes(), self.rng))
            target = self.work / f"target{n}"
            shutil.copytree(good, target)
            before = tree_digest(target)
            outcome, _ = run(self.cli, ["import", "--from", str(case), "--to", str(target)], self.env)
            if outcome == "refused" and (tree_digest(target) != before or any(target.glob("*.new*"))):
                outcome = "damaged"
            counts[outcome] += 1
            if outcome in ("crash", "hang", "silent", "damaged"):
                self.keep("csv", n, case)
            shutil.rmtree(case)
            shutil.rmtree(target)
        return counts

    def documents(self, kind, runs):
        orders = sorted((ROOT / "data" / "orders").glob("ref-0*[0-9].json"))
        built = []
        for i, src in enumerate(orders):
            out = self.work / f"ref{i}.kfo370"
            outcome, err = run(self.cli, ["order", "build", str(src), str(out)], self.env)
            if outcome != "read":
                sys.exit(f"order build {src.name} failed: " + err.decode(errors="replace"))
            built.append(out)
        if kind == "selection":
            request = self.work / "sel.json"
            request.write_text('{"No": "S-1", "Orders": [%s]}' % ", ".join(f'"{p}"' for p in built[:3]), encoding="utf-8")
            sel = self.work / "sel.kfs370"
            outcome, err = run(self.cli, ["selection", "build", str(request), str(sel)], self.env)
            if outcome != "read":
                sys.exit("selection build failed: " + err.decode(errors="replace"))
            sources, commands = [sel], [["selection", "show", "{}", "--json"], ["selection", "matlist", "{}"]]
        else:
            sources, commands = built, [["order", "show", "{}", "--json"], ["order", "matlist", "{}"], ["order", "recalc", "{}"]]
        counts = Counter()
        for n in range(runs):
            src = self.rng.choice(sources)
            case = self.work / f"{kind}{n}{src.suffix}"
            case.write_bytes(damage(src.read_bytes(), self.rng))
            args = [a.replace("{}", str(case)) for a in self.rng.choice(commands)]
            outcome, _ = run(self.cli, args, self.env)
            counts[outcome] += 1
            if outcome in ("crash", "hang", "silent"):
                self.keep(kind, n, case)
            case.unlink()
        return counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--kinds", default="paradox,csv,order,selection")
    args = parser.parse_args()
    work = Path(tempfile.mkdtemp(prefix="damage-sweep-"))
    sweep = Sweep(os.path.abspath(args.cli), work, random.Random(args.seed))
    sweep.install()
    for kind in args.kinds.split(","):
        counts = sweep.paradox(args.runs) if kind == "paradox" else sweep.csv(args.runs) if kind == "csv" \
            else sweep.documents(kind, args.runs)
        print(f"{kind}: runs {sum(counts.values())}, " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())), flush=True)
    print(f"failing cases kept in {sweep.kept}")


if __name__ == "__main__":
    main()
