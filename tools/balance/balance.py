"""The arithmetic of the balance sweep: RESULT lines in, table rows, curve checks and the
economy out. No processes and no files here, so it can be checked on made-up results."""

import json
import math

GATES = range(1, 7)
MODES = ("mission", "boss")
PLANES = range(4)
TIERS = range(6)
PILOTS = ("casual", "skilled")
ATTRIBUTES = ("diamond", "shenyi", "gongji", "baoji", "hudun", "fengbao")
FIRST_WIN_FACTOR = 20  # a gate's first mission-mode win pays its coins twenty times
START_GOLD = 500       # a new player's coins
FPS = 60
# No tier should cost more replays than this; the player the economy follows gives up after
# twice as many battles without a purchase.
HANDFUL = 6

INT_FIELDS = ("gate", "won", "stars", "score", "coins", "kills", "revives", "hits", "picked",
              "appeared", "configured", "frames")


def parse_result(line):
    """The fields of a RESULT line as a dict (numbers as ints), or None for any other line.
    A field missing from an older program reads as 0."""
    if not line.startswith("RESULT "):
        return None
    fields = dict(item.split("=", 1) for item in line.split()[1:] if "=" in item)
    out = {"mode": fields.get("mode", "mission"), "state": fields.get("state", "")}
    for key in INT_FIELDS:
        try:
            out[key] = int(fields.get(key, "0"))
        except ValueError:
            out[key] = 0
    return out


def earned(result, first_win):
    """Coins a battle leaves the player with: the result's pay (twenty times on a gate's
    first mission win) and the coins collected in flight."""
    pay = result["coins"]
    if first_win and result["won"] and result["mode"] == "mission":
        pay *= FIRST_WIN_FACTOR
    return pay + result["picked"]


def tier_prices(levels):
    """What raising all six attributes from tier k-1 to tier k costs, for k = 1..5, from the
    upgrade table (base/level.json: per attribute a list of [value, price of the next
    level])."""
    prices = []
    for k in range(1, 6):
        total = 0
        for name in ATTRIBUTES:
            rows = levels.get(name, [])
            total += int(rows[k - 1][1]) if k - 1 < len(rows) else 0
        prices.append(total)
    return prices


def load_prices(path):
    with open(path, encoding="utf-8") as f:
        return tier_prices(json.load(f))


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else 0.0


def summarise(results):
    """One row per gate, mode, pilot and tier over the planes and seeds that ran it."""
    groups = {}
    for r in results:
        key = (r["gate"], r["mode"], r["pilot"], r["tier"])
        groups.setdefault(key, []).append(r)
    rows = []
    for key in sorted(groups, key=lambda k: (k[1] != "mission", k[0], k[2], k[3])):
        runs = groups[key]
        rows.append({
            "gate": key[0], "mode": key[1], "pilot": key[2], "tier": key[3], "runs": len(runs),
            "won": sum(r["won"] for r in runs),
            "seconds": mean(r["frames"] / FPS for r in runs),
            "score": mean(r["score"] for r in runs),
            "stars": mean(r["stars"] for r in runs),
            "coins": mean(r["coins"] for r in runs),
            "picked": mean(r["picked"] for r in runs),
            "hits": mean(r["hits"] for r in runs),
            "revives": mean(r["revives"] for r in runs),
            "appeared": sum(r["appeared"] for r in runs),
            "configured": sum(r["configured"] for r in runs),
        })
    return rows


def clear_rate(rows, gate, mode, pilot, tier):
    for row in rows:
        if (row["gate"], row["mode"], row["pilot"], row["tier"]) == (gate, mode, pilot, tier):
            return row["won"] / row["runs"] if row["runs"] else 0.0
    return None


def lowest_clear_tier(rows, gate, mode, pilot, share=0.5):
    """The lowest tier at which at least `share` of the runs are won, or None."""
    for tier in TIERS:
        rate = clear_rate(rows, gate, mode, pilot, tier)
        if rate is not None and rate >= share:
            return tier
    return None


def appearance(rows, gate, mode="mission", pilot="skilled"):
    """Share of the configured enemies that appeared, over every tier and plane."""
    shown = sum(r["appeared"] for r in rows if (r["gate"], r["mode"], r["pilot"]) ==
                (gate, mode, pilot))
    named = sum(r["configured"] for r in rows if (r["gate"], r["mode"], r["pilot"]) ==
                (gate, mode, pilot))
    return shown / named if named else 0.0


def progression(results, prices, pilot="skilled", mode="mission"):
    """A player who flies like `pilot` plays the gates in order, buys the next tier as soon
    as the coins allow, and replays the best-paying gate won so far while the next gate is
    out of reach at the tier held. Earnings are the mean over the planes at each gate and
    tier.

    Returns the battles played before each tier was bought (None: never, within a handful of
    replays per tier), the tier held when each gate was first won, and the tier after one
    win of each of gates 1-5."""

    def runs(gate, tier):
        return [r for r in results if (r["gate"], r["mode"], r["pilot"], r["tier"]) ==
                (gate, mode, pilot, tier)]

    def wins(gate, tier):
        rs = runs(gate, tier)
        return bool(rs) and sum(r["won"] for r in rs) * 2 >= len(rs)

    def pay(gate, tier, first):
        rs = runs(gate, tier)
        return mean(earned(r, first) for r in rs) if rs else 0.0

    gold = float(START_GOLD)
    tier = 0
    battles = 0
    bought_after = [None] * len(prices)
    replays_for = [None] * len(prices)
    replays = 0
    first_win_tier = {}
    tier_after_five = None
    since_purchase = 0

    def buy():
        nonlocal gold, tier, since_purchase, replays
        while tier < len(prices) and gold >= prices[tier]:
            gold -= prices[tier]
            bought_after[tier] = battles
            replays_for[tier] = replays
            replays = 0
            tier += 1
            since_purchase = 0

    for gate in GATES:
        if gate == 6:
            tier_after_five = tier
        while not wins(gate, tier):
            if tier >= len(prices) or since_purchase >= HANDFUL * 2 or not first_win_tier:
                break
            best = max(first_win_tier, key=lambda g: (pay(g, tier, first=False), g))
            gold += pay(best, tier, first=False)
            battles += 1
            replays += 1
            since_purchase += 1
            buy()
        if not wins(gate, tier):
            break
        first_win_tier[gate] = tier
        gold += pay(gate, tier, first=True)
        battles += 1
        since_purchase += 1
        buy()
    if tier_after_five is None:
        tier_after_five = tier
    return {"bought_after": bought_after, "replays_for": replays_for,
            "first_win_tier": first_win_tier,
            "tier_after_five": tier_after_five, "battles": battles}


def gate_pay(results, gate, tier, pilot="skilled", mode="mission"):
    """Mean coins of a first win and of a replay of `gate` at `tier`, over the planes."""
    rs = [r for r in results if (r["gate"], r["mode"], r["pilot"], r["tier"]) ==
          (gate, mode, pilot, tier)]
    return mean(earned(r, True) for r in rs), mean(earned(r, False) for r in rs)


def replays_per_tier(results, prices, pilot="skilled", mode="mission"):
    """For each tier k = 1..5, the grind without first-win bonuses (a player who has spent
    them, or used them up in boss mode): (gate, replays) for the gate a player at tier k-1
    replays, the best-paying one that at least half the planes win there (its pay is the
    mean over all planes, losses included), and the replays of it that pay for tier k;
    None when no gate is cleared at k-1."""
    out = []
    for k in range(1, len(prices) + 1):
        best = None
        for g in GATES:
            rs = [r for r in results if (r["gate"], r["mode"], r["pilot"], r["tier"]) ==
                  (g, mode, pilot, k - 1)]
            if not rs or sum(r["won"] for r in rs) * 2 < len(rs):
                continue
            per_battle = mean(earned(r, False) for r in rs)
            if per_battle > 0 and (best is None or per_battle > best[1]):
                best = (g, per_battle)
        out.append(None if best is None else (best[0], math.ceil(prices[k - 1] / best[1])))
    return out


# The intended curve: the tier (all six attributes) at which a skilled player first clears
# each gate in mission mode. Boss mode asks the same tier as the gate's mission.
INTENDED_TIER = {1: 0, 2: 1, 3: 2, 4: 3, 5: 4, 6: 4}
APPEARANCE_TARGET = 0.95


def curve_checks(rows, results, prices):
    """The intended curve, as (what, figure, met) lines."""
    checks = []
    for gate in GATES:
        share = appearance(rows, gate)
        checks.append(("gate %d: enemies that appear (skilled, mission)" % gate,
                       "%.1f %%" % (100 * share), share >= APPEARANCE_TARGET))
    for gate in GATES:
        want = INTENDED_TIER[gate]
        got = lowest_clear_tier(rows, gate, "mission", "skilled")
        low = want - 2
        too_easy = low >= 0 and (clear_rate(rows, gate, "mission", "skilled", low) or 0) >= 0.5
        figure = "first cleared at tier %s (intended %d)" % ("-" if got is None else got, want)
        checks.append(("gate %d: skilled clears it at tier %d, not at tier %d" %
                       (gate, want, low) if low >= 0 else
                       "gate %d: skilled clears it at tier %d" % (gate, want),
                       figure, got is not None and got <= want and not too_easy))
    prog = progression(results, prices)
    reached = prog["tier_after_five"]
    six = clear_rate(rows, 6, "mission", "skilled", reached)
    checks.append(("gate 6 is won at the tier reached by playing gates 1-5 (skilled)",
                   "tier %d, %s won" % (reached, "-" if six is None else "%.0f %%" % (100 * six)),
                   six is not None and six >= 0.5))
    needed = [n for n in prog["replays_for"] if n is not None]
    worst = max(needed, default=0)
    six_tier = INTENDED_TIER[6]
    checks.append(("no tier up to gate 6's (%d) costs more than %d replays (skilled, first "
                   "wins paid)" % (six_tier, HANDFUL), "at most %d replays" % worst,
                   worst <= HANDFUL and all(n is not None for n in prog["replays_for"][:six_tier])))
    for pilot in PILOTS:
        grind = replays_per_tier(results, prices, pilot=pilot)
        counts = [step[1] for step in grind if step]
        checks.append(("no tier costs more than %d replays of the best gate cleared a tier "
                       "below (%s, no first-win bonus)" % (HANDFUL, pilot),
                       "%s replays for tiers 1-5" % ", ".join(
                           "-" if not step else str(step[1]) for step in grind),
                       len(counts) == len(grind) and max(counts, default=0) <= HANDFUL))
    return checks
