#!/usr/bin/env python3
"""Writes the track tables of content/NewData/: road and scenery names, road
items, item groups, themed fixed items and the four world bends.

    python3 tools/gen_track_tables.py [--out FOLDER]

Same file rules as tools/gen_tables.py (CR LF rows, no commas inside cells,
UTF-8 without byte-order mark). Lanes are x = -2, 0, 2. Groups are authored as
rows of units; every ordinary group leaves a line of play the autoplayer can
follow (tests/track walks each one).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_tables  # noqa: E402
from gen_tables import write_table  # noqa: E402

L, M, R = -2, 0, 2

# ------------------------------------------------------------------ road names
# entry k-1 of a list is the template of RoadType k; "|" separates scenery
# alternatives, the first being the default; caves are the "Cave" groups.
ROAD_LIST = {
    1: "Straight_1;StraightUD_1;TurnLeft_1;TurnRight_1;Trap_1;Disaster1_1;Disaster2_1",
    2: "Straight_2;StraightUD_2;TurnLeft_2;TurnRight_2;Trap_2;Disaster1_2;Disaster2_2",
}
BUILD_LIST = {
    1: "Build_1A|Build_1B|Build_1C|Cave_1;Build_1A;Build_1A;Build_1A;Build_1A;Build_1A;Build_1A",
    2: "Build_2A|Build_2B|Cave_2|Build_2C;Build_2A;Build_2A;Build_2A;Build_2A;Build_2A;Build_2A",
}

# ------------------------------------------------------------------ items
# id: (AppearScene, UnitName, Length, Pivot, Type (class), DifficultLock, RoadNum, Rotation)
ITEMS = {
    1: (0, "Barrier_0", 1, 0.5, 3, 1, 1, "(0;0;0)"),
    2: (1, "LowBar_1", 1, 0.5, 1, 1, 1, "(0;0;0)"),
    3: (2, "LowBar_2", 1, 0.5, 1, 1, 1, "(0;0;0)"),
    4: (1, "Hurdle_1", 1, 0.5, 2, 1, 1, "(0;0;0)"),
    5: (2, "Hurdle_2", 1, 0.5, 2, 1, 1, "(0;0;0)"),
    6: (1, "Crate_1", 2, 0.5, 4, 1, 1, "(0;0;0)"),
    7: (2, "Stump_2", 2, 0.5, 4, 1, 1, "(0;0;0)"),
    8: (1, "Fence_1", 1, 0.5, 7, 2, 2, "(0;0;0)"),
    9: (2, "Log_2", 1, 0.5, 7, 2, 2, "(0;0;0)"),
    10: (1, "Boulder_1", 2, 0.5, 6, 3, 1, "(0;180;0)"),
    11: (2, "RollLog_2", 2, 0.5, 6, 3, 1, "(0;180;0)"),
    12: (1, "Totem_1", 1, 0.5, 8, 2, 1, "(0;0;0)"),
    13: (2, "Tree_2", 1, 0.5, 8, 2, 1, "(0;0;0)"),
    14: (1, "HighWall_1", 12, 0, 9, 4, 1, "(0;0;0)"),
    15: (2, "HighWall_2", 12, 0, 9, 4, 1, "(0;0;0)"),
    16: (1, "Ladder_1", 20, 0, 10, 3, 1, "(0;0;0)"),
    17: (2, "Ladder_2", 20, 0, 10, 3, 1, "(0;0;0)"),
    18: (1, "Step_1", 6, 0, 11, 2, 1, "(0;0;0)"),
    19: (1, "Wagon_1", 8, 0.5, 5, 2, 1, "(0;0;0)"),
    20: (2, "Step_2", 6, 0, 11, 2, 1, "(0;0;0)"),
    21: (0, "Rotor_0", 1, 0.5, 12, 5, 1, "(0;0;0)"),
    22: (0, "Gate_0", 1, 0.5, 13, 3, 3, "(0;0;0)"),
    23: (0, "JumpBar_0", 1, 0.5, 14, 4, 3, "(0;0;0)"),
    24: (1, "Barrel_1", 1, 0.5, 4, 1, 1, "(0;0;0)"),
    25: (2, "Rock_2", 1, 0.5, 4, 1, 1, "(0;0;0)"),
    26: (1, "Cactus_1", 1, 0.5, 4, 2, 1, "(0;0;0)"),
    27: (2, "Bush_2", 1, 0.5, 3, 1, 1, "(0;0;0)"),
    28: (1, "Sign_1", 1, 0.5, 1, 2, 1, "(0;0;0)"),
    29: (2, "Branch_2", 1, 0.5, 1, 2, 1, "(0;0;0)"),
    30: (1, "Trough_1", 1, 0.5, 2, 2, 1, "(0;0;0)"),
    31: (2, "Roots_2", 1, 0.5, 2, 2, 1, "(0;0;0)"),
    32: (1, "Tumble_1", 1.4, 0.5, 6, 4, 1, "(0;180;0)"),
    33: (1, "Cart_1", 6, 0.5, 22, 2, 1, "(0;0;0)"),
    34: (2, "Canoe_2", 6, 0.5, 22, 2, 1, "(0;0;0)"),
    35: (0, "CoinRowLong", 16.5, 0, 16, 1, 1, "(0;0;0)"),
    36: (1, "Barrier_1", 1, 0.5, 3, 1, 1, "(0;0;0)"),
    37: (2, "Barrier_2", 1, 0.5, 3, 1, 1, "(0;0;0)"),
    38: (0, "CoinZig", 9, 0, 18, 1, 1, "(0;0;0)"),
    39: (0, "CoinRowShort", 6, 0, 16, 1, 1, "(0;0;0)"),
    40: (2, "Truck_2", 8, 0.5, 5, 2, 1, "(0;0;0)"),
    41: (0, "CoinRow", 10.5, 0, 16, 1, 1, "(0;0;0)"),
    42: (0, "CoinArc", 10, 0, 17, 1, 1, "(0;0;0)"),
    43: (0, "CoinSlideL", 10.5, 0, 18, 1, 1, "(0;0;0)"),
    44: (0, "CoinSlideR", 10.5, 0, 18, 1, 1, "(0;0;0)"),
    45: (0, "MagnetProp", 1, 0.5, 15, 0, 1, "(0;0;0)"),
    46: (0, "DoubleCoinProp", 1, 0.5, 15, 0, 1, "(0;0;0)"),
    47: (0, "AirplaneProp", 1, 0.5, 15, 0, 1, "(0;0;0)"),
    48: (0, "BroleProp", 1, 0.5, 15, 0, 1, "(0;0;0)"),
    49: (0, "DoubleScoreProp", 1, 0.5, 15, 0, 1, "(0;0;0)"),
    50: (0, "BroleMedal", 1, 0.5, 20, 2, 1, "(0;0;0)"),
    51: (0, "BigBox", 1, 0.5, 23, 0, 1, "(0;0;0)"),
    52: (0, "MagnetMedal", 1, 0.5, 20, 2, 1, "(0;0;0)"),
    53: (0, "AirplaneMedal", 1, 0.5, 20, 2, 1, "(0;0;0)"),
    54: (1, "Spikes_1", 1, 0.5, 24, 3, 1, "(0;0;0)"),
    55: (1, "CactusGrow_1", 1, 0.5, 24, 3, 1, "(0;0;0)"),
    56: (2, "Thorns_2", 1, 0.5, 24, 3, 1, "(0;0;0)"),
    57: (2, "Vine_2", 1, 0.5, 24, 3, 1, "(0;0;0)"),
    58: (0, "CoinTriple", 6, 0, 19, 1, 1, "(0;0;0)"),
    59: (0, "CoinDiamond", 6, 0, 19, 1, 1, "(0;0;0)"),
    60: (0, "CoinHeap", 1, 0.5, 23, 0, 1, "(0;0;0)"),
    61: (0, "DoubleCoinMedal", 1, 0.5, 20, 2, 1, "(0;0;0)"),
    62: (0, "SmallBox", 1, 0.5, 21, 1, 1, "(0;0;0)"),
    63: (0, "SprintPad", 1, 0.5, 21, 1, 1, "(0;0;0)"),
}

# fixed item id: (theme 1 item, theme 2 item)
SUBJECT = {
    1: (19, 40), 2: (16, 17), 3: (14, 15), 4: (41, 41), 5: (42, 42), 6: (45, 45), 7: (47, 47),
    8: (51, 51), 9: (60, 60), 10: (48, 48), 11: (46, 46), 12: (49, 49), 13: (22, 22), 14: (23, 23),
    15: (12, 13), 16: (54, 56), 17: (55, 57), 18: (6, 7), 19: (50, 50), 20: (52, 52), 21: (53, 53),
    22: (61, 61), 23: (62, 62), 24: (63, 63), 25: (43, 43), 26: (44, 44), 27: (58, 58), 28: (59, 59),
    29: (2, 3), 30: (4, 5), 31: (18, 20), 32: (10, 11), 33: (8, 9), 34: (33, 34), 35: (35, 35),
    36: (38, 38), 37: (39, 39), 38: (21, 21),
}

# ------------------------------------------------------------------ groups
# A unit: (lane x, gap from the previous unit's start (least, most), class, fixed id, levitate, special)
# Helpers keep the rows readable.


def U(x, gap, cls=0, fixed=0, lev=0, sp=0, gap_most=None):
    return (x, gap, gap if gap_most is None else gap_most, cls, fixed, lev, sp)


ROLL, JUMP, EITHER, BLOCK, CAR, ROLLING, WIDE, COLLAPSE, WALL, LADDER, STEP, ROTOR, GATE, BAR = \
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
ROW, ARC, SLIDE, CBLOCK, POWER, MEDAL, SMALL, PARKED, TREASURE, GROW = 16, 17, 18, 19, 15, 20, 21, 22, 23, 24
F_CAR, F_LADDER, F_WALL, F_ROW, F_ARC, F_MAGNET, F_PLANE, F_BIGBOX, F_HEAP, F_BROLE, F_DCOIN, F_DSCORE = \
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12
F_GATE, F_BAR, F_COLLAPSE, F_GROW1, F_GROW2, F_BLOCK = 13, 14, 15, 16, 17, 18
F_SLIDEL, F_SLIDER, F_TRIPLE, F_DIAMOND, F_LOWBAR, F_HURDLE, F_STEP, F_ROLLING, F_WIDE = \
    25, 26, 27, 28, 29, 30, 31, 32, 33

GROUPS = {}


def group(gid, hard, units):
    GROUPS[gid] = (hard, units)


# The reserved groups have hardness 0: the ordinary pick collects groups by the
# hardness of their first unit, so a reserved group of hardness 1 to 7 would also
# come up as an ordinary one. Their items are fixed or have no difficulty lock.
# tutorial: the first group of the first run, laid from the cursor at 5. The run
# tutorial stops the hero at local z 18 (swipe right), 30 (left), 40 (up) and 70
# (down) and it runs untouched in between, so each swipe meets its obstacle:
# a block in the middle at 25, one on the right at 36, a hurdle at 43.5 (the
# jump from 40 clears 1.2 from 41 to 46), a beam at 74.5 (the roll from 70 lasts
# a second), and coins along the way.
group(10000, 0, [
    U(M, 19, fixed=F_BLOCK), U(R, 11, fixed=F_BLOCK), U(M, 8, fixed=F_HURDLE), U(M, 6, fixed=F_ROW),
    U(M, 25, fixed=F_LOWBAR), U(M, 12, fixed=F_ROW), U(R, 16, fixed=F_SLIDER)])
# transition: a straight run of coins over the theme gate
group(33001, 0, [U(M, 4, fixed=F_ROW), U(L, 14, fixed=F_ROW), U(R, 14, fixed=F_ROW)])
group(33002, 0, [U(L, 4, fixed=F_SLIDER), U(M, 14, fixed=F_TRIPLE), U(M, 14, fixed=F_ROW)])
# rewards: no obstacles, a power-up and a box or heap
group(66001, 0, [U(M, 4, fixed=F_DIAMOND), U(M, 12, fixed=F_MAGNET), U(M, 8, fixed=F_ROW), U(L, 16, fixed=F_BIGBOX)])
group(66002, 0, [U(L, 4, fixed=F_ROW), U(R, 0, fixed=F_ROW), U(M, 14, fixed=F_HEAP), U(M, 10, fixed=F_TRIPLE)])
group(66003, 0, [U(M, 4, fixed=F_ROW), U(M, 14, cls=POWER), U(L, 10, fixed=F_SLIDER), U(R, 16, fixed=F_HEAP)])
group(66004, 0, [U(R, 4, fixed=F_DIAMOND), U(M, 12, fixed=F_BROLE), U(M, 10, fixed=F_ROW), U(L, 14, cls=TREASURE)])

# hardness 1: single obstacles with clear lanes
group(1001, 1, [U(M, 6, cls=ROW), U(M, 28, cls=JUMP), U(L, 0, cls=ROW), U(R, 24, cls=BLOCK)])
group(1002, 1, [U(L, 6, cls=ROW), U(M, 26, cls=ROLL), U(R, 24, cls=BLOCK), U(R, 4, cls=ROW, gap_most=6)])
group(1003, 1, [U(R, 6, cls=SLIDE), U(L, 26, cls=BLOCK), U(M, 22, cls=EITHER), U(L, 0, cls=ROW)])
group(1004, 1, [U(M, 6, cls=ARC), U(M, 2, cls=JUMP), U(R, 26, cls=BLOCK), U(L, 0, cls=ROW)])
group(1005, 1, [U(L, 6, cls=ROW), U(M, 26, cls=POWER), U(R, 20, cls=EITHER), U(M, 24, cls=ROW)])
# hardness 2: pairs, parked carts, steps, coins in the air
group(2001, 2, [U(L, 6, cls=BLOCK), U(M, 0, cls=ROLL), U(R, 0, cls=ROW), U(R, 26, cls=PARKED), U(L, 0, cls=JUMP),
                U(M, 0, cls=ROW)])
group(2002, 2, [U(M, 6, cls=BLOCK), U(L, 0, cls=EITHER), U(R, 24, cls=ROLL), U(M, 0, cls=BLOCK), U(L, 0, cls=ROW),
                U(L, 14, cls=MEDAL)])
group(2003, 2, [U(R, 6, cls=STEP), U(R, 0, cls=ROW, lev=0), U(L, 26, cls=JUMP), U(M, 0, cls=BLOCK),
                U(R, 0, cls=ROW)])
group(2004, 2, [U(M, 6, cls=COLLAPSE, sp=1), U(L, 0, cls=ROW), U(R, 28, cls=WIDE), U(L, 0, cls=BLOCK)])
group(2005, 2, [U(L, 6, fixed=F_CAR), U(M, 0, cls=ROW), U(R, 30, cls=BLOCK), U(M, 0, cls=JUMP),
                U(L, 0, cls=ROW)])
# hardness 3: rolling and moving traffic, ladders, full-width gates. Traffic is
# woken 45 ahead of the hero and meets it about 17 before where it was laid, so a
# group that opens with traffic leaves 30 clear before it: the traffic meets the
# hero in that gap, not among the last rows of the group before.
group(3001, 3, [U(M, 30, fixed=F_CAR, sp=6), U(L, 0, cls=ROW), U(R, 30, cls=ROLL), U(L, 0, cls=BLOCK),
                U(M, 0, cls=ROW)])
group(3002, 3, [U(L, 30, cls=ROLLING, sp=7), U(M, 0, cls=ROW), U(R, 0, cls=BLOCK), U(M, 30, fixed=F_GATE)])
group(3003, 3, [U(M, 6, fixed=F_LADDER), U(M, 8, cls=ROW, lev=1), U(L, 0, cls=BLOCK), U(R, 0, cls=ROW),
                U(R, 28, cls=GROW), U(L, 0, cls=JUMP)])
group(3004, 3, [U(R, 6, cls=GROW), U(L, 0, cls=GROW), U(M, 0, cls=ROW), U(M, 28, cls=ROLL), U(L, 0, cls=BLOCK),
                U(R, 0, cls=BLOCK), U(M, 12, cls=TREASURE)])
group(3005, 3, [U(L, 6, cls=COLLAPSE, sp=1), U(R, 0, cls=ARC), U(M, 26, fixed=F_GATE), U(L, 24, cls=BLOCK),
                U(M, 0, cls=BLOCK)])
# hardness 4: walls, traffic queues, full-width bars
group(4001, 4, [U(L, 6, fixed=F_WALL), U(L, 2, cls=ROW, lev=1), U(M, 0, cls=BLOCK), U(R, 0, cls=ROW),
                U(R, 26, fixed=F_BAR), U(R, 22, cls=BLOCK), U(M, 0, cls=ROLL)])
group(4002, 4, [U(R, 30, fixed=F_CAR, sp=7), U(R, 8, fixed=F_CAR, sp=7), U(M, 0, cls=ROW), U(L, 0, cls=BLOCK),
                U(M, 30, cls=JUMP)])
group(4003, 4, [U(M, 30, cls=ROLLING, sp=8), U(L, 0, cls=BLOCK), U(R, 0, cls=ROW), U(R, 26, cls=GROW),
                U(M, 0, cls=EITHER), U(L, 22, cls=BLOCK), U(M, 0, cls=BLOCK), U(R, 8, cls=MEDAL)])
group(4004, 4, [U(M, 6, fixed=F_LADDER), U(L, 0, cls=BLOCK), U(R, 0, cls=JUMP), U(M, 8, cls=ROW, lev=1),
                U(M, 30, fixed=F_BAR)])
# hardness 5: rotors, two-lane walls, quicker rows
group(5001, 5, [U(M, 6, cls=ROTOR), U(L, 0, cls=ROLL), U(R, 0, cls=BLOCK), U(L, 22, cls=WIDE),
                U(R, 22, cls=BLOCK), U(M, 0, cls=GROW), U(L, 10, cls=POWER)])
group(5002, 5, [U(L, 30, fixed=F_CAR, sp=8), U(R, 0, fixed=F_CAR), U(M, 0, cls=ROW), U(M, 32, fixed=F_GATE),
                U(L, 22, cls=BLOCK), U(R, 0, cls=ROLL)])
group(5003, 5, [U(R, 6, fixed=F_WALL), U(M, 0, cls=JUMP), U(L, 0, cls=ROW), U(L, 22, cls=GROW),
                U(M, 2, cls=ROLL), U(L, 22, cls=BLOCK), U(M, 0, cls=BLOCK)])
# hardness 6: three rows in a short run
group(6001, 6, [U(M, 6, cls=BLOCK), U(R, 0, cls=ROLL), U(L, 0, cls=ROW), U(L, 22, cls=JUMP), U(M, 0, cls=GROW),
                U(R, 22, cls=BLOCK), U(L, 0, cls=BLOCK), U(M, 22, fixed=F_BAR)])
group(6002, 6, [U(L, 30, fixed=F_CAR, sp=9), U(M, 0, cls=ROLLING, sp=6), U(R, 0, cls=ROW), U(R, 32, fixed=F_GATE),
                U(M, 22, cls=BLOCK), U(L, 0, cls=BLOCK)])
group(6003, 6, [U(R, 6, cls=GROW), U(M, 0, cls=GROW), U(L, 0, cls=ROW), U(L, 22, cls=ROLL), U(M, 0, cls=BLOCK),
                U(R, 22, cls=ROTOR), U(M, 0, cls=JUMP), U(L, 0, cls=BLOCK)])
# hardness 7: the same at full speed, with traffic
group(7001, 7, [U(M, 30, fixed=F_CAR, sp=10), U(L, 0, cls=BLOCK), U(R, 0, cls=ROW), U(R, 32, cls=JUMP),
                U(M, 0, cls=BLOCK), U(L, 22, cls=GROW), U(M, 0, cls=GROW), U(R, 0, cls=ROW)])
group(7002, 7, [U(L, 30, fixed=F_WALL), U(M, 0, cls=ROLLING, sp=9), U(R, 0, cls=ROW), U(R, 24, fixed=F_BAR),
                U(L, 24, cls=ROLL), U(M, 0, cls=BLOCK), U(R, 0, cls=BLOCK)])
group(7003, 7, [U(R, 6, cls=ROTOR), U(M, 0, cls=BLOCK), U(L, 0, cls=ROW), U(L, 22, cls=JUMP), U(M, 0, cls=ROLL),
                U(R, 0, cls=BLOCK), U(M, 24, fixed=F_GATE), U(R, 10, cls=MEDAL)])

# ------------------------------------------------------------------ power-ups and medals
# Spread by rule rather than by hand (tools/check_track_tables.py states the rule and a
# bot test counts what ten minutes of play meet): at every hardness every other ordinary
# group carries one power-up, and from hardness 2 on (medals unlock there) every third
# carries an upgrade medal. Each sits on a row of its own, 12 after the group's last row,
# in the lane of that row's coins or else a lane it leaves free.
RESERVED = (10000, 33001, 33002, 66001, 66002, 66003, 66004)
POWER_FIXED = (F_MAGNET, F_PLANE, F_BROLE, F_DCOIN, F_DSCORE)
COIN_CLASSES = (ROW, ARC, SLIDE, CBLOCK)
COIN_FIXED = (F_ROW, F_ARC, F_SLIDEL, F_SLIDER, F_TRIPLE, F_DIAMOND)
REWARD_GAP = 12


def is_power(u):
    return u[3] == POWER or u[4] in POWER_FIXED


def is_medal(u):
    return u[3] == MEDAL


def free_lane(units):
    k = len(units) - 1
    while k > 0 and units[k][1] == 0:
        k -= 1
    row = units[k:]
    coins = [u[0] for u in row if u[3] in COIN_CLASSES or u[4] in COIN_FIXED]
    if coins:
        return coins[0]
    used = {u[0] for u in row}
    return next((x for x in (M, L, R) if x not in used), M)


def spread_rewards():
    for hard in range(1, 8):
        ids = sorted(g for g, (h, _) in GROUPS.items() if h == hard and g not in RESERVED)
        for k, gid in enumerate(ids):
            units = GROUPS[gid][1]
            if k % 2 == 0 and not any(is_power(u) for u in units):
                units.append(U(free_lane(units), REWARD_GAP, cls=POWER))
            if hard >= 2 and k % 3 == 1 and not any(is_medal(u) for u in units):
                units.append(U(free_lane(units), REWARD_GAP, cls=MEDAL))


spread_rewards()

# (NearX, NearY, FarX, FarY): with _Dist 250 the road drops 20 to 30 units 200 ahead and swings
# 5 to 10 units to one side
BENDS = {1: (10, -45, -4000, 12000), 2: (-12, -50, 5000, 15000), 3: (15, -40, -6000, 10000), 4: (-8, -55, 3000, 16000)}


def main():
    os.makedirs(gen_tables.parse_out(), exist_ok=True)
    write_table("RoadBuildNameData", ["Id", "SubjectId", "RoadNameList", "BuildNameList"],
                [[t, t, ROAD_LIST[t], BUILD_LIST[t]] for t in (1, 2)])
    write_table("GameItemData", ["Id", "AppearScene", "UnitName", "UnitEx", "Length", "Pivot", "Type",
                                 "DifficultLock", "RoadNum", "SpecialNature", "Rotation"],
                [[i, s, n, "", ln, p, c, d, rn, 0, rot] for i, (s, n, ln, p, c, d, rn, rot) in sorted(ITEMS.items())])
    write_table("GameItemSubjectData", ["Id", "Subject1", "Subject2"],
                [[i, a, b] for i, (a, b) in sorted(SUBJECT.items())])
    rows, uid = [], 0
    for gid in sorted(GROUPS):
        hard, units = GROUPS[gid]
        for k, (x, least, most, cls, fixed, lev, sp) in enumerate(units):
            uid += 1
            rows.append([uid, gid, hard, k + 1, cls, x, least, most, lev, sp, fixed])
    write_table("CustomsGroupData", ["Id", "PartId", "PartHard", "UnitId", "UnitType", "UnitWay", "SpaceLeast",
                                     "SpaceMost", "Levitate", "UnitSpecial", "ItemId"], rows)
    write_table("TrackMoveData", ["Id", "NearX", "NearY", "FarX", "FarY"],
                [[i] + list(v) for i, v in sorted(BENDS.items())])


if __name__ == "__main__":
    main()
