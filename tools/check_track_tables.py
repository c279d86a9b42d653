#!/usr/bin/env python3
"""Checks the track tables in content/NewData/ the way the game reads them.

    python3 tools/check_track_tables.py [content/NewData]

Uses the loader rules of tools/check_tables.py, then the rules the road and
item code relies on: both themes name a straight piece and its scenery, item
rows run 1..N without gaps (the class pick walks ids 1..row count), every id
the spawner treats specially exists with the kind it expects, every group
hardness 1..7 has at least two groups (a group never follows itself), power-ups
and medals are spread as reward_spread() states, the reserved groups exist,
fixed items point at real items, and four bends exist.
Exits 1 and lists every problem.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_tables import read, INT_RE, FLOAT_RE  # noqa: E402

RESERVED = (10000, 33001, 33002, 66001, 66002, 66003, 66004)
# ids the spawner or the coin layouts treat specially: expected class
SPECIAL_CLASS = {45: 15, 46: 15, 47: 15, 48: 15, 49: 15, 51: 23, 60: 23}
SPECIAL_IDS = (1, 19, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 54, 55, 56, 57, 58, 59, 60)


def unit_class(groups, items, subj, i):
    """The item class a unit places: its own, or that of its fixed item (theme 1)."""
    fixed = groups.cell("ItemId", i)
    if fixed == "0":
        return groups.cell("UnitType", i)
    if subj and items and fixed in subj.rows:
        item = subj.cell("Subject1", fixed)
        if item in items.rows:
            return items.cell("Type", item)
    return ""


def reward_spread(groups, items, subj, first_hard):
    """Power-ups and medals come often and spaced: at every hardness at least half of the
    ordinary groups carry a power-up (class 15) and from hardness 2 on (where medals
    unlock) at least a quarter an upgrade medal (class 20); no group carries two of
    either, and each sits on a row of its own, at least MIN_REWARD_GAP after the row
    before it, so it is never squeezed in beside an obstacle."""
    per_group = {}
    for i in groups.ids:
        gid = int(groups.cell("PartId", i))
        if gid in RESERVED:
            continue
        cls = unit_class(groups, items, subj, i)
        entry = per_group.setdefault(gid, {POWER: 0, MEDAL: 0})
        if cls in (POWER, MEDAL):
            entry[cls] += 1
            if float(groups.cell("SpaceLeast", i)) < MIN_REWARD_GAP:
                problems_of.append(f"CustomsGroupData: unit {i} of group {gid} puts a "
                                   f"{'power-up' if cls == POWER else 'medal'} less than {MIN_REWARD_GAP} "
                                   "after the row before it")
    for gid, entry in per_group.items():
        for cls, what in ((POWER, "power-ups"), (MEDAL, "medals")):
            if entry[cls] > 1:
                problems_of.append(f"CustomsGroupData: group {gid} carries {entry[cls]} {what} (one at most)")
    for hard in range(1, 8):
        ids = [g for g in per_group if first_hard[g] == hard]
        if not ids:
            continue
        powers = sum(1 for g in ids if per_group[g][POWER])
        if powers * 2 < len(ids):
            problems_of.append(f"CustomsGroupData: {powers} of {len(ids)} groups of hardness {hard} carry a "
                               "power-up (at least half must)")
        medals = sum(1 for g in ids if per_group[g][MEDAL])
        if hard >= 2 and medals * 4 < len(ids):
            problems_of.append(f"CustomsGroupData: {medals} of {len(ids)} groups of hardness {hard} carry a "
                               "medal (at least a quarter must)")


POWER, MEDAL = "15", "20"
MIN_REWARD_GAP = 8
problems_of = []


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content", "NewData")
    problems = []
    t = {}
    for name in ("RoadBuildNameData", "GameItemData", "CustomsGroupData", "GameItemSubjectData", "TrackMoveData"):
        path = os.path.join(folder, name + ".csv")
        if not os.path.exists(path):
            problems.append(f"{name}: missing")
            continue
        table = read(path, problems)
        if table:
            t[name] = table

    def ints(table, cols):
        for c in cols:
            if c not in table.header:
                problems.append(f"{table.name}: no column {c!r}")
                continue
            for i, v in table.column(c):
                if not INT_RE.match(v):
                    problems.append(f"{table.name}: {c} of row {i} is {v!r}, not an integer")

    def floats(table, cols):
        for c in cols:
            for i, v in table.column(c):
                if not FLOAT_RE.match(v):
                    problems.append(f"{table.name}: {c} of row {i} is {v!r}, not a number")

    def contiguous(table):
        want = [str(i) for i in range(1, len(table.ids) + 1)]
        if table.ids != want:
            problems.append(f"{table.name}: row ids are not 1..{len(table.ids)} in order")

    items = t.get("GameItemData")
    if items:
        ints(items, ["AppearScene", "Type", "DifficultLock", "RoadNum", "SpecialNature"])
        floats(items, ["Length", "Pivot"])
        contiguous(items)
        names = set()
        for i, v in items.column("UnitName"):
            if not v:
                problems.append(f"GameItemData: row {i} has no UnitName")
            names.add(v)
        for i, v in items.column("Rotation"):
            inner = v[1:-1].split(";")
            if len(v) < 2 or len(inner) < 3 or not all(FLOAT_RE.match(x) for x in inner[:3]):
                problems.append(f"GameItemData: Rotation of row {i} is {v!r}")
        for sid in SPECIAL_IDS:
            if str(sid) not in items.rows:
                problems.append(f"GameItemData: special item {sid} missing")
        for sid, cls in SPECIAL_CLASS.items():
            if str(sid) in items.rows and items.cell("Type", str(sid)) != str(cls):
                problems.append(f"GameItemData: item {sid} should be of class {cls}")

    subj = t.get("GameItemSubjectData")
    if subj:
        ints(subj, ["Subject1", "Subject2"])
        if items:
            for c in ("Subject1", "Subject2"):
                for i, v in subj.column(c):
                    if v not in items.rows:
                        problems.append(f"GameItemSubjectData: {c} of row {i} names no item ({v})")

    groups = t.get("CustomsGroupData")
    if groups:
        ints(groups, ["PartId", "PartHard", "UnitId", "UnitType", "UnitWay", "Levitate", "ItemId"])
        floats(groups, ["SpaceLeast", "SpaceMost", "UnitSpecial"])
        contiguous(groups)
        first_hard, seen = {}, []
        classes = {items.cell("Type", i) for i in items.ids} if items else set()
        for i in groups.ids:
            gid = int(groups.cell("PartId", i))
            if gid not in first_hard:
                first_hard[gid] = int(groups.cell("PartHard", i))
                seen.append(gid)
            elif seen[-1] != gid:
                problems.append(f"CustomsGroupData: units of group {gid} are not consecutive")
            lo, hi = float(groups.cell("SpaceLeast", i)), float(groups.cell("SpaceMost", i))
            if lo > hi or lo < 0:
                problems.append(f"CustomsGroupData: unit {i} has gap bounds {lo}..{hi}")
            if groups.cell("UnitWay", i) not in ("-2", "0", "2"):
                problems.append(f"CustomsGroupData: unit {i} is not on a lane")
            fixed = groups.cell("ItemId", i)
            if fixed != "0":
                if subj and fixed not in subj.rows:
                    problems.append(f"CustomsGroupData: unit {i} names fixed item {fixed}, not in GameItemSubjectData")
            elif items and not any(items.cell("Type", j) == groups.cell("UnitType", i) and
                                   int(items.cell("DifficultLock", j)) <= int(groups.cell("PartHard", i))
                                   for j in items.ids):
                problems.append(f"CustomsGroupData: unit {i} asks for class {groups.cell('UnitType', i)}, "
                                "which no item unlocked at its hardness has (item 1 would be placed)")
        for gid in RESERVED:
            if gid not in first_hard:
                problems.append(f"CustomsGroupData: reserved group {gid} missing")
            elif 1 <= first_hard[gid] <= 7:
                problems.append(f"CustomsGroupData: reserved group {gid} has hardness {first_hard[gid]}, so the "
                                "ordinary pick would choose it too (use 0)")
        for hard in range(1, 8):
            n = sum(1 for g, h in first_hard.items() if h == hard and g not in RESERVED)
            if n < 2:
                problems.append(f"CustomsGroupData: hardness {hard} has {n} ordinary groups (needs 2 or more)")
        reward_spread(groups, items, subj, first_hard)

    road = t.get("RoadBuildNameData")
    if road:
        ints(road, ["SubjectId"])
        themes = {road.cell("SubjectId", i): i for i in road.ids}
        for theme in ("1", "2"):
            if theme not in themes:
                problems.append(f"RoadBuildNameData: no row for theme {theme}")
                continue
            i = themes[theme]
            if not road.cell("RoadNameList", i).split(";")[0]:
                problems.append(f"RoadBuildNameData: theme {theme} names no straight piece")
            if not road.cell("BuildNameList", i).split(";")[0].split("|")[0]:
                problems.append(f"RoadBuildNameData: theme {theme} names no straight scenery")

    bends = t.get("TrackMoveData")
    if bends:
        ints(bends, ["NearX", "NearY", "FarX", "FarY"])
        for i in ("1", "2", "3", "4"):
            if i not in bends.rows:
                problems.append(f"TrackMoveData: bend {i} missing")

    problems += problems_of
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    print("track tables ok")


if __name__ == "__main__":
    main()
