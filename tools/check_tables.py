#!/usr/bin/env python3
"""Checks the design tables in content/NewData/ the way the game loads them.

    python3 tools/check_tables.py [content/NewData]

Every *.csv is parsed with the loader's own rules: rows split at CR only, the
first row is the header, a row id is its first cell trimmed, cells are kept
untrimmed, a row shorter than the header or a repeated id or column fails the
load. The known tables are then checked against the columns and value types
their accessors read, and against the ids and numbers the game relies on.
Exits 1 and lists every problem when anything is wrong.
"""

import datetime
import json
import os
import re
import sys

LANG = ("1", "2", "3", "4", "5")

# Text ids that interface code asks the language table for.
TEXT_IDS = sorted({1, 2, 3, 4} | set(range(6, 22)) | {24, 25, 26, 27, 28, 29, 30} | set(range(34, 73)) |
                  set(range(74, 106)))
# Localised pictures LanImage/<prefix>_<language> that interface code loads.
PICTURES = (["GO", "OK", "Open", "TbTitle", "ljdk", "OpenAtOnce", "SetTitle", "SetReturn", "Yulu/Setting",
             "cg", "continue", "giveup", "jixu2", "dffb", "doubleBtm", "gaofen", "replay", "equip1", "equip2",
             "EquipUnlocked 2", "jfx2", "lq", "mrrw", "revive"] +
            ["g%d" % i for i in range(1, 6)] + ["gift%d" % i for i in range(1, 6)] +
            ["Yulu/%d" % i for i in range(1, 25)])
SKIPPED_REWARD_ROWS = {2, 9, 16, 35, 38}
BOX_REWARD_IDS = (1001, 1002, 1003, 1004)
STREAK_REWARD_IDS = (10001, 10002, 10003, 10004, 10005)
CHARACTER_PAY_IDS = {1004: 12, 1006: 13, 1007: 14, 1008: 15, 1009: 16, 1010: 17, 1011: 18, 1012: 19, 1013: 20}

# Keys of the profile: whole numbers, and texts (lists, switches, decimal days, times).
PROFILE_NUMBER_KEYS = ("Coin", "Jewel", "DaiBi", "MiaoBi", "SetMiaoBi", "BulId", "BoxTimeNum", "CommonTreasureBoxNum",
                       "Mat_Brole", "Mat_Double", "Mat_Mag", "Mat_Plane", "ChosenCharacter", "RunLevel", "Score",
                       "GuideState", "PayPolicy", "NoviceBuy", "LoginDay", "TodayGet", "LastGetDay", "Lianji",
                       "LianjiReward", "VideoRewardNum", "FirstDay", "Language", "Music", "Sound",
                       "Buff_DoubleCoinNum", "Buff_BigNum", "DoubleCoinNum", "DoubleScoreNum", "GuideBoxOpened")
PROFILE_TEXT_KEYS = ("UnlockChar", "HadCharacters", "BuildLevel", "FinishedTasks", "CurrentDay", "CurrentProgress",
                     "HadNewDayList", "HangonTBList", "LastOpenFreeTBTime", "DailyNums", "DailyMissionInfo",
                     "UseHighQuality", "YULu", "ShopRefreshTime", "ShopObjectList", "LoginDate", "LastGetDate",
                     "FreeTBTarget")

INT_RE = re.compile(r"^[+-]?[0-9]+$")
FLOAT_RE = re.compile(r"^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)$")


class Table:
    def __init__(self, name, header, rows, data_row):
        self.name, self.header, self.rows, self.data_row = name, header, rows, data_row
        self.ids = list(rows)

    def cell(self, column, row_id):
        return self.rows[row_id][self.header.index(column)]

    def column(self, column):
        return [(i, self.cell(column, i)) for i in self.ids]


def parse(name, content, problems):
    """The loader: returns a Table, or None after recording why the load fails."""
    pieces = content.split("\r")
    header = pieces[0].split(",")
    k = len(header)
    seen_columns = set()
    for c in header[1:]:
        if c in seen_columns:
            problems.append(f"{name}: column {c!r} appears twice (the load fails)")
            return None
        seen_columns.add(c)
    rows, end, data_row = {}, len(pieces), len(pieces) - 1
    j = 1
    while j < end:
        cells = pieces[j].split(",")
        if cells[0] in ("\n", ""):
            if j != end - 1:
                problems.append(f"{name}: blank row in the middle of the table (piece {j})")
            data_row = end - 2
            end -= 1
            j += 1
            continue
        row_id = cells[0].strip()
        if len(cells) < k:
            problems.append(f"{name}: row {row_id} has {len(cells)} cells, the header {k} (the load fails)")
            return None
        if len(cells) > k:
            problems.append(f"{name}: row {row_id} has {len(cells) - k} cells past the header (a stray comma?)")
        if row_id in rows:
            problems.append(f"{name}: row id {row_id} appears twice (the load fails)")
            return None
        rows[row_id] = cells[:k]
        j += 1
    return Table(name, header, rows, data_row)


def read(path, problems):
    name = os.path.splitext(os.path.basename(path))[0]
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append(f"{name}: starts with a byte-order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        problems.append(f"{name}: not UTF-8 ({e})")
        return None
    if re.search(r"(?<!\r)\n", text):
        problems.append(f"{name}: has a line feed without a carriage return before it")
    if not text.endswith("\r\n") and not text.endswith("\r"):
        problems.append(f"{name}: does not end with a line break")
    return parse(name, text, problems)


class Checker:
    def __init__(self, tables, problems):
        self.t, self.p = tables, problems

    def need(self, name):
        if name not in self.t:
            self.p.append(f"{name}: missing")
            return None
        return self.t[name]

    def columns(self, table, names):
        missing = [c for c in names if c not in table.header[1:]]
        for c in missing:
            self.p.append(f"{table.name}: no column {c!r}")
        return not missing

    def ints(self, table, names, allow_empty=()):
        for c in names:
            for i, v in table.column(c):
                if v == "" and c in allow_empty:
                    continue
                if not INT_RE.match(v):
                    self.p.append(f"{table.name}: {c} of row {i} is {v!r}, not an integer")

    def floats(self, table, names):
        for c in names:
            for i, v in table.column(c):
                if not FLOAT_RE.match(v):
                    self.p.append(f"{table.name}: {c} of row {i} is {v!r}, not a number")

    def int_lists(self, table, names):
        for c in names:
            for i, v in table.column(c):
                if v != "" and not all(INT_RE.match(x) for x in v.split(";")):
                    self.p.append(f"{table.name}: {c} of row {i} is {v!r}, not a ;-list of integers")

    def texts(self, table, names):
        for c in names:
            for i, v in table.column(c):
                if v.strip() == "":
                    self.p.append(f"{table.name}: {c} of row {i} is empty")
                elif v != v.strip():
                    self.p.append(f"{table.name}: {c} of row {i} has spaces around it")

    def languages(self, table, prefix, allow_spaces=False):
        names = [prefix + n for n in LANG]
        if not self.columns(table, names):
            return
        for c in names:
            for i, v in table.column(c):
                if v.strip() == "":
                    self.p.append(f"{table.name}: {c} of row {i} is empty")
                elif not allow_spaces and v != v.strip():
                    self.p.append(f"{table.name}: {c} of row {i} has spaces around it")

    def ids_1_to_n(self, table, n=None):
        want = [str(i) for i in range(1, len(table.ids) + 1)]
        if table.ids != want:
            self.p.append(f"{table.name}: row ids are {table.ids[:5]}..., not 1 to {len(table.ids)} in order")
        if table.data_row != len(table.ids):
            self.p.append(f"{table.name}: row count {table.data_row} differs from the {len(table.ids)} rows")
        if n is not None and len(table.ids) != n:
            self.p.append(f"{table.name}: {len(table.ids)} rows, expected {n}")

    def ids_clean(self, table):
        for i in table.ids:
            if not INT_RE.match(i):
                self.p.append(f"{table.name}: row id {i!r} is not a number")
        for i, cells in table.rows.items():
            first = cells[0].lstrip("\n")
            if first != first.strip():
                self.p.append(f"{table.name}: row id {first!r} has spaces around it")

    # ------------------------------------------------------------ the tables
    def language_data(self):
        t = self.need("LanguageData")
        if not t:
            return
        self.ids_1_to_n(t)
        self.languages(t, "L", allow_spaces=True)  # some texts are glued to numbers
        for i in TEXT_IDS:
            if str(i) not in t.rows:
                self.p.append(f"LanguageData: text {i} is missing")

    def character_data(self):
        t = self.need("CharacterData")
        if not t:
            return
        cols = ["CharacterId", "CoinPrice", "GemPrice", "Resurrection", "BulidPrice", "Cost", "BroleOriginal",
                "BroleMax", "DoubleCoinOriginal", "DoubleCoinMax", "PlaneOriginal", "PlaneMax",
                "MagnetOrigianl", "MagnetMax"]
        if not self.columns(t, cols + ["ShowFbx"]):
            return
        self.ids_1_to_n(t, 13)
        self.ints(t, cols)
        self.languages(t, "NameL")
        self.texts(t, ["ShowFbx"])
        parts = set()
        m = self.t.get("CharacterMaterialData")
        if m and "Name" in m.header:
            parts = {v for _, v in m.column("Name")}
        for i in t.ids:
            if t.cell("CharacterId", i) != str(1000 + int(i)):
                self.p.append(f"CharacterData: row {i} holds character {t.cell('CharacterId', i)}")
            for o, mx in (("BroleOriginal", "BroleMax"), ("DoubleCoinOriginal", "DoubleCoinMax"),
                          ("PlaneOriginal", "PlaneMax"), ("MagnetOrigianl", "MagnetMax")):
                a, b = t.cell(o, i), t.cell(mx, i)
                if INT_RE.match(a) and INT_RE.match(b) and not (1 <= int(a) < int(b) <= 15):
                    self.p.append(f"CharacterData: row {i} {o}/{mx} {a}/{b} needs 1 <= start < max <= 15")
            if t.cell("CoinPrice", i) not in ("0",) and t.cell("GemPrice", i) not in ("0",):
                self.p.append(f"CharacterData: row {i} shows a jewel price but charges coins")
            for part in t.cell("ShowFbx", i).split("，"):
                if part == "" or "," in part or "Bip" in part or "huaban" in part:
                    self.p.append(f"CharacterData: row {i} has a bad suit part {part!r}")
                elif parts and part not in parts:
                    self.p.append(f"CharacterData: suit part {part!r} of row {i} has no material row")
            if i != "1" and any("J" in part for part in t.cell("ShowFbx", i).split("，")):
                self.p.append(f"CharacterData: row {i} has a part named with J (J marks the default look)")

    def character_material_data(self):
        t = self.need("CharacterMaterialData")
        if not t or not self.columns(t, ["Mid", "Name"]):
            return
        self.ids_1_to_n(t)
        self.ints(t, ["Mid"])
        self.texts(t, ["Name"])

    def power_upgrade_data(self):
        t = self.need("PowerUpgradeData")
        if not t or not self.columns(t, ["OriginalTime", "UpgradeTime"]):
            return
        self.ids_1_to_n(t, 4)
        self.floats(t, ["OriginalTime", "UpgradeTime"])
        if "4" in t.rows and FLOAT_RE.match(t.cell("OriginalTime", "4")):
            # the aeroplane climbs for 1.5 s and its coins fade in the last second
            if float(t.cell("OriginalTime", "4")) < 3:
                self.p.append("PowerUpgradeData: the aeroplane would land before it reaches its height")

    def treasure_box_data(self):
        t = self.need("TreasureBoxData")
        if not t:
            return
        cols = ["GetGemNum", "NeedTime", "GetMatNum", "OpenCoin"]
        if not self.columns(t, cols + ["GetCoinNum", "Path", "PropChance"]):
            return
        if t.ids != ["2", "3", "4"]:
            self.p.append(f"TreasureBoxData: rows are {t.ids}, expected the box types 2 3 4")
        self.ints(t, cols)
        self.floats(t, ["PropChance"])
        self.languages(t, "TBNameL")
        self.texts(t, ["Path"])
        for i, v in t.column("GetCoinNum"):
            pieces = v.split(";")
            if len(pieces) != 2 or not all(INT_RE.match(x) for x in pieces) or int(pieces[0]) > int(pieces[1]):
                self.p.append(f"TreasureBoxData: GetCoinNum of row {i} is {v!r}, expected min;max")
        if "2" in t.rows and INT_RE.match(t.cell("NeedTime", "2")) and int(t.cell("NeedTime", "2")) <= 1200:
            self.p.append("TreasureBoxData: a big box should wait longer than its open-now price lasts (1200 s)")

    def reward_data(self):
        t = self.need("RewardData")
        if not t:
            return
        cols = ["RewardId", "Prop", "Odds", "Num", "NumFloat"]
        if not self.columns(t, cols):
            return
        self.ids_1_to_n(t)
        self.ints(t, cols)
        if self.p and any(p.startswith("RewardData") for p in self.p):
            return
        rows = {int(i): [int(t.cell(c, i)) for c in cols] for i in t.ids}
        for rid in BOX_REWARD_IDS:
            drawable = [r for r, v in rows.items() if v[0] == rid and r not in SKIPPED_REWARD_ROWS]
            skipped = [r for r, v in rows.items() if v[0] == rid and r in SKIPPED_REWARD_ROWS]
            if len(drawable) < 4:
                self.p.append(f"RewardData: box reward {rid} has {len(drawable)} drawable rows, needs 4")
            if skipped:
                self.p.append(f"RewardData: box reward {rid} puts rows {skipped} where boxes never draw")
        for rid in STREAK_REWARD_IDS:
            own = [v for v in rows.values() if v[0] == rid]
            if not own:
                self.p.append(f"RewardData: streak reward {rid} has no rows")
            elif not any(v[2] >= 100 for v in own):
                self.p.append(f"RewardData: streak reward {rid} may grant nothing (no row with odds 100)")
        if 1003 in {v[0] for v in rows.values()}:
            tutorial = [v for r, v in rows.items() if v[0] == 1003 and r not in SKIPPED_REWARD_ROWS]
            if len(tutorial) == 4 and not any(v[1] == 4 for v in tutorial):
                self.p.append("RewardData: the tutorial box never gives shield material for the guided upgrade")
        for r, (rid, prop, odds, num, spread) in rows.items():
            if not 1 <= prop <= 7:
                self.p.append(f"RewardData: row {r} grants unknown prop {prop}")
            if not 0 <= odds <= 100:
                self.p.append(f"RewardData: row {r} odds {odds} outside 0 to 100")
            if spread < 1 or num - spread < 1:
                self.p.append(f"RewardData: row {r} amount {num}±{spread} can reach zero or an empty range")

    def daily_mission_data(self):
        t = self.need("DailyMissionData")
        if not t:
            return
        cols = ["Type", "MissionType", "Nums", "Star", "PictureId", "TaskProp", "RewardId"]
        if not self.columns(t, cols):
            return
        self.ids_1_to_n(t)
        self.ints(t, cols)
        self.languages(t, "ExplainL")
        self.languages(t, "Explain2L")
        try:
            stars = {int(v) for _, v in t.column("Star")}
            types = {(int(t.cell("MissionType", i)), int(t.cell("Star", i))) for i in t.ids}
            nums = [int(v) for _, v in t.column("Nums")]
        except ValueError:
            return
        for s in (1, 2, 3):
            if s not in stars:
                self.p.append(f"DailyMissionData: no mission with {s} stars (the daily draw fails)")
        for m in range(1, 9):
            if not any(mt == m for mt, _ in types):
                self.p.append(f"DailyMissionData: mission type {m} never appears")
        if any(n < 2 for n in nums):
            # below 1 a mission completes at once; 1 would read "1 shields" in every language
            self.p.append("DailyMissionData: every mission target should be at least 2")

    def holiday_data(self):
        t = self.need("HolidayData")
        if not t or not self.columns(t, ["ContinueDay"]):
            return
        self.ids_1_to_n(t)
        self.ints(t, ["ContinueDay"])
        years = [c for c in t.header[1:] if re.match(r"^Y[0-9]{4}$", c)]
        for y in ("Y2018", "Y2019", "Y2020"):
            if y not in years:
                self.p.append(f"HolidayData: no column {y}")
        for c in years:
            for i, v in t.column(c):
                m = re.match(r"^([0-9]{1,2})/([0-9]{1,2})$", v)
                if not m:
                    self.p.append(f"HolidayData: {c} of row {i} is {v!r}, expected month/day")
                    continue
                try:
                    first = datetime.date(int(c[1:]), int(m.group(1)), int(m.group(2)))
                    n = int(t.cell("ContinueDay", i))
                except ValueError:
                    self.p.append(f"HolidayData: {c} of row {i} ({v}) is not a date")
                    continue
                last = first + datetime.timedelta(days=n - 1)
                if n < 1 or last.month != first.month:
                    self.p.append(f"HolidayData: {c} of row {i} runs past its month; those days never count")

    def pay_data(self):
        t = self.need("PayData")
        if not t or not self.columns(t, ["NameAnd", "PriceAnd", "ContentAnd"]):
            return
        self.ids_1_to_n(t, 23)
        self.floats(t, ["PriceAnd"])
        self.texts(t, ["NameAnd", "ContentAnd"])
        for i, v in t.column("ContentAnd"):
            for entry in v.split("#"):
                pieces = entry.split(";")
                if len(pieces) < 2 or not all(INT_RE.match(x) for x in pieces[:2]):
                    self.p.append(f"PayData: content of item {i} has entry {entry!r}, expected kind;amount")
        if len(t.ids) >= 23:
            for i in ("1", "2"):
                if not t.cell("ContentAnd", i).startswith("3;"):
                    self.p.append(f"PayData: item {i} is sold on the run screens for daibi and must hold daibi")
            for i in range(1, 7):
                if t.cell("ContentAnd", str(i)).split(";")[0] not in ("2", "3"):
                    self.p.append(f"PayData: shop commodity {i} must be jewels or daibi")
            for cid, pid in CHARACTER_PAY_IDS.items():
                if t.cell("ContentAnd", str(pid)) != "0;%d" % cid:
                    self.p.append(f"PayData: item {pid} should name character {cid}")
            for base, holiday in ((9, 21), (10, 22), (11, 23)):
                if t.cell("ContentAnd", str(base)) != t.cell("ContentAnd", str(holiday)):
                    self.p.append(f"PayData: holiday item {holiday} should hold what item {base} holds")
                elif float(t.cell("PriceAnd", str(holiday))) >= float(t.cell("PriceAnd", str(base))):
                    self.p.append(f"PayData: holiday item {holiday} is not cheaper than item {base}")

    def building_data(self):
        t = self.need("BuildingData")
        if not t or not self.columns(t, ["Id", "Name", "Words"]):
            return
        self.ids_1_to_n(t, 12)
        self.ints(t, ["Id"])
        self.texts(t, ["Name", "Words"])
        self.languages(t, "NameL")
        self.languages(t, "WordsL")
        if t.header[0] in t.header[1:]:
            self.p.append("BuildingData: the id column shares its name with a data column (write-back breaks)")
        for c in t.header:
            if "_" in c:
                self.p.append(f"BuildingData: column {c!r} holds an underscore (write-back breaks)")
        for i in t.ids:
            for c in ["Words"] + ["WordsL" + n for n in LANG]:
                if c in t.header:
                    lines = t.cell(c, i).split(";")
                    if len(lines) < 3 or any(x.strip() == "" for x in lines):
                        self.p.append(f"BuildingData: {c} of building {i} needs three non-empty lines")

    def task_data(self):
        t = self.need("TaskData")
        if not t:
            return
        ints = ["Id", "Day", "Time", "NeedStar", "BuildingId", "TaskId", "DayProgress", "CostCoinNum",
                "CostJewelNum"]
        if not self.columns(t, ints + ["Name", "StartConversationId", "FinishConversationId", "Prepose", "Next",
                                       "IconPath"]):
            return
        self.ids_1_to_n(t, 48)
        self.ints(t, ints)
        self.ints(t, ["StartConversationId", "FinishConversationId"],
                  allow_empty=("StartConversationId", "FinishConversationId"))
        self.int_lists(t, ["Prepose", "Next"])
        self.texts(t, ["Name", "IconPath"])
        if len(t.ids) != 48 or any(p.startswith("TaskData") for p in self.p):
            return
        coin_steps, jewel_steps = [], []
        no_prepose = [i for i in t.ids if t.cell("Prepose", i) == ""]
        if no_prepose != ["1"]:
            self.p.append(f"TaskData: steps {no_prepose} have no prerequisite; exactly step 1 should start")
        for k in range(1, 49):
            i = str(k)
            b, n = (k - 1) // 4 + 1, (k - 1) % 4 + 1
            if (t.cell("Id", i), t.cell("Day", i), t.cell("BuildingId", i), t.cell("TaskId", i)) != \
                    (i, str(b), str(b), str(n)):
                self.p.append(f"TaskData: step {k} should raise building {b} to level {n}")
            if k > 1 and t.cell("Prepose", i) != str(k - 1):
                self.p.append(f"TaskData: step {k} should follow step {k - 1}")
            if t.cell("FinishConversationId", i) == "":
                # an empty closing id skips the character unlocks at the end of a construction
                self.p.append(f"TaskData: step {k} has no FinishConversationId")
            coins, jewels = int(t.cell("CostCoinNum", i)), int(t.cell("CostJewelNum", i))
            if (coins == 0) == (jewels == 0):
                self.p.append(f"TaskData: step {k} must cost coins or jewels, not both or neither")
            (coin_steps if coins else jewel_steps).append((k, coins or jewels))
        for steps, what in ((coin_steps, "coin"), (jewel_steps, "jewel")):
            for (k0, a), (k1, b) in zip(steps, steps[1:]):
                if b <= a:
                    self.p.append(f"TaskData: {what} price of step {k1} ({b}) does not rise above step {k0} ({a})")
        if jewel_steps and jewel_steps[0][0] == 1:
            self.p.append("TaskData: the guided first step must not cost jewels")
        if sum(int(v) for _, v in t.column("DayProgress")[:4]) != 100:
            self.p.append("TaskData: the four steps of a building should add up to one day of progress")

    def small_tables(self):
        t = self.need("CatStory")
        if t and self.columns(t, ["Id", "Word"]):
            self.ids_1_to_n(t)
            self.ints(t, ["Id"])
            self.texts(t, ["Word"])
        t = self.need("MaterialData")
        if t and self.columns(t, ["MaterialName", "MaterialID"]):
            self.ids_1_to_n(t)
            self.ints(t, ["MaterialID"])
            self.texts(t, ["MaterialName"])

    def picture_labels(self):
        t = self.need("LanImageLabels")
        if not t or not self.columns(t, ["Prefix"]):
            return
        self.ids_1_to_n(t)
        self.languages(t, "L")
        prefixes = [v for _, v in t.column("Prefix")]
        for p in PICTURES:
            if p not in prefixes:
                self.p.append(f"LanImageLabels: no caption for LanImage/{p}_")
        if len(set(prefixes)) != len(prefixes):
            self.p.append("LanImageLabels: a prefix appears twice")

    def template_profile(self, folder):
        """The starting profile: every key, its kind, and what the profile operations rely on."""
        path = os.path.join(folder, "NewPlayerData")
        if not os.path.exists(path):
            self.p.append("NewPlayerData: the template profile is missing")
            return
        with open(path, "rb") as f:
            raw = f.read()
        if raw.startswith(b"\xef\xbb\xbf"):
            self.p.append("NewPlayerData: starts with a byte-order mark")
            raw = raw[3:]
        try:
            profile = json.loads(raw.decode("utf-8"))
        except (ValueError, UnicodeDecodeError) as e:
            self.p.append(f"NewPlayerData: does not parse ({e})")
            return
        if not isinstance(profile, dict):
            self.p.append("NewPlayerData: is not one JSON object")
            return
        if json.dumps(profile, ensure_ascii=False, separators=(",", ":")).encode("utf-8") != raw:
            self.p.append("NewPlayerData: is not written as one compact JSON object")
        for key in PROFILE_NUMBER_KEYS:
            if key not in profile:
                self.p.append(f"NewPlayerData: lacks the key {key!r}")
            elif isinstance(profile[key], bool) or not isinstance(profile[key], int):
                self.p.append(f"NewPlayerData: {key!r} is not a whole number")
        for key in PROFILE_TEXT_KEYS:
            if key not in profile:
                self.p.append(f"NewPlayerData: lacks the key {key!r}")
            elif not isinstance(profile[key], str):
                self.p.append(f"NewPlayerData: {key!r} is not a text")
        for key in sorted(set(profile) - set(PROFILE_NUMBER_KEYS) - set(PROFILE_TEXT_KEYS)):
            self.p.append(f"NewPlayerData: unknown key {key!r}")

        def text(key):
            v = profile.get(key, "")
            return v if isinstance(v, str) else ""

        def int_list(key, may_be_empty):
            v = text(key)
            if v == "":
                if not may_be_empty:
                    self.p.append(f"NewPlayerData: {key!r} is empty")
                return []
            pieces = v.split(";")
            if not all(INT_RE.match(x) for x in pieces):
                self.p.append(f"NewPlayerData: {key!r} is not a ';' list of whole numbers: {v!r}")
                return []
            return [int(x) for x in pieces]

        b, c = self.t.get("BuildingData"), self.t.get("CharacterData")
        levels = int_list("BuildLevel", False)
        if b and len(levels) != len(b.ids):
            self.p.append(f"NewPlayerData: {len(levels)} building levels for {len(b.ids)} buildings")
        if len(int_list("DailyNums", False)) != 8:
            self.p.append("NewPlayerData: 'DailyNums' needs eight counters")
        for key in ("UnlockChar", "FinishedTasks", "HadNewDayList"):
            int_list(key, True)
        for key in ("CurrentDay", "CurrentProgress"):
            if not INT_RE.match(text(key)):
                self.p.append(f"NewPlayerData: {key!r} is not a decimal number")
        for key in ("UseHighQuality", "YULu"):
            if text(key) not in ("0", "1"):
                self.p.append(f"NewPlayerData: {key!r} is neither '1' nor '0'")
        if profile.get("Language") not in (1, 2, 3, 4, 5):
            self.p.append("NewPlayerData: 'Language' is not 1 to 5")
        for key in ("Music", "Sound"):
            if not isinstance(profile.get(key), int) or not 0 <= profile[key] <= 10:
                self.p.append(f"NewPlayerData: {key!r} is not a volume step 0 to 10")
        boxes = text("HangonTBList")
        if boxes and (len(boxes.split(";")) > 4 or not all(re.match(r"^[234]&", e) for e in boxes.split(";"))):
            self.p.append(f"NewPlayerData: 'HangonTBList' is not up to four boxes: {boxes!r}")

        owned = []
        if text("HadCharacters") == "":
            self.p.append("NewPlayerData: 'HadCharacters' names no character")
        else:
            for entry in text("HadCharacters").split(";"):
                m = re.match(r"^([+-]?[0-9]+):([0-9]+),([0-9]+),([0-9]+),([0-9]+)$", entry)
                if not m:
                    self.p.append(f"NewPlayerData: owned character {entry!r} is not id:u0,u1,u2,u3")
                    continue
                owned.append(m.group(1))
        if c and "CharacterId" in c.header:
            known = {c.cell("CharacterId", i) for i in c.ids}
            for cid in owned:
                if cid not in known:
                    self.p.append(f"NewPlayerData: owns unknown character {cid!r}")
        if str(profile.get("ChosenCharacter")) not in owned:
            self.p.append("NewPlayerData: 'ChosenCharacter' is not one of 'HadCharacters'")

def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "NewData")
    problems, tables = [], {}
    for fn in sorted(os.listdir(folder)):
        if fn.endswith(".csv"):
            t = read(os.path.join(folder, fn), problems)
            if t:
                tables[t.name] = t
    c = Checker(tables, problems)
    for t in tables.values():
        c.ids_clean(t)
    for check in (c.language_data, c.character_data, c.character_material_data, c.power_upgrade_data,
                  c.treasure_box_data, c.reward_data, c.daily_mission_data, c.holiday_data, c.pay_data,
                  c.building_data, c.task_data, c.small_tables, c.picture_labels):
        check()
    c.template_profile(folder)
    for p in problems:
        print("FAIL", p)
    print("%d tables, %d problems" % (len(tables), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
