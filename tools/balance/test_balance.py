"""The sweep's arithmetic on made-up results."""

import unittest

import balance


def result(gate, tier, won, pilot="skilled", mode="mission", coins=1000, picked=100, plane=0,
           appeared=10, configured=10, frames=600):
    return {"gate": gate, "mode": mode, "pilot": pilot, "tier": tier, "plane": plane,
            "won": won, "stars": 3 if won else 0, "score": coins * 10, "coins": coins,
            "kills": 5, "revives": 0, "hits": 1, "picked": picked, "appeared": appeared,
            "configured": configured, "frames": frames, "seed": 7}


class ParseTest(unittest.TestCase):
    def test_fields_of_a_result_line(self):
        r = balance.parse_result(
            "RESULT gate=3 mode=boss won=1 stars=2 score=900 coins=45 kills=7 revives=1 "
            "hits=4 picked=30 appeared=9 configured=10 frames=1200 state=00ff")
        self.assertEqual((r["gate"], r["mode"], r["won"], r["hits"], r["picked"]),
                         (3, "boss", 1, 4, 30))
        self.assertEqual((r["appeared"], r["configured"], r["frames"], r["state"]),
                         (9, 10, 1200, "00ff"))

    def test_other_lines_and_missing_or_broken_fields(self):
        self.assertIsNone(balance.parse_result("frames 10 in 0.1 s"))
        r = balance.parse_result("RESULT gate=1 won=x")
        self.assertEqual((r["gate"], r["won"], r["picked"], r["mode"]), (1, 0, 0, "mission"))


class EconomyTest(unittest.TestCase):
    LEVELS = {"diamond": [[0, 10], [1, 20], [2, 0]], "shenyi": [[1, 1], [2, 2]],
              "gongji": [[1, 100]], "baoji": [], "hudun": [[0, 5]], "fengbao": [[0, 0]]}

    def test_tier_prices_add_the_six_attributes_and_tolerate_short_tables(self):
        self.assertEqual(balance.tier_prices(self.LEVELS), [116, 22, 0, 0, 0])

    def test_a_first_mission_win_pays_twenty_times_the_result_plus_the_pickups(self):
        won = result(1, 0, 1, coins=50, picked=7)
        self.assertEqual(balance.earned(won, first_win=True), 50 * 20 + 7)
        self.assertEqual(balance.earned(won, first_win=False), 57)
        self.assertEqual(balance.earned(dict(won, mode="boss"), first_win=True), 57)
        self.assertEqual(balance.earned(dict(won, won=0, coins=0), first_win=True), 7)

    def test_progression_replays_the_hardest_gate_won_until_the_next_tier(self):
        # Gate 1 is won at any tier and pays 1000 (20000 the first time) and 100 picked up;
        # gate 2 needs tier 1, which costs 30000: the first win leaves 20600, so 9 replays
        # of 1100 each are needed.
        results = [result(1, t, 1) for t in range(6)]
        results += [result(2, t, int(t >= 1)) for t in range(6)]
        prices = [30000, 10 ** 9, 10 ** 9, 10 ** 9, 10 ** 9]
        prog = balance.progression(results, prices)
        self.assertEqual(prog["first_win_tier"], {1: 0, 2: 1})
        self.assertEqual(prog["replays_for"][0], 9)
        self.assertEqual(prog["bought_after"][0], 10)
        # Stuck at gate 3 (never won): it gives up two handfuls of battles after its last
        # purchase.
        self.assertEqual(prog["battles"], 10 + 2 * balance.HANDFUL)
        self.assertEqual(balance.replays_per_tier(results, prices)[0], (1, 28))


    def test_the_grind_replays_the_best_paying_gate_half_the_planes_clear(self):
        # At tier 0: gate 1 is won by all four planes (1100 a battle); gate 2 by one (not
        # cleared, however much it pays); gate 3 by two (3100 won, 100 lost: 1600 a battle);
        # gate 4, the hardest cleared, by all but it pays 600. Nothing is cleared at tier 1.
        results = [result(1, 0, 1, plane=p) for p in range(4)]
        results += [result(2, 0, int(p == 0), coins=9000, plane=p) for p in range(4)]
        results += [result(3, 0, int(p < 2), coins=3000 if p < 2 else 0, plane=p)
                    for p in range(4)]
        results += [result(4, 0, 1, coins=500, plane=p) for p in range(4)]
        results += [result(1, 1, 0, coins=0, plane=p) for p in range(4)]
        self.assertEqual(balance.replays_per_tier(results, [16000, 100, 100, 100, 100]),
                         [(3, 10), None, None, None, None])

    def test_progression_replays_the_best_paying_gate_won_not_the_hardest(self):
        # Gates 1 and 2 are won at once (1100 and 200 a replay; 20100 and 2100 the first
        # time); gate 3 needs tier 1 at 30000: 500 + 22200 leaves 7300, 7 replays of gate 1.
        results = [result(1, t, 1) for t in range(6)]
        results += [result(2, t, 1, coins=100) for t in range(6)]
        results += [result(3, t, int(t >= 1)) for t in range(6)]
        prog = balance.progression(results, [30000, 10 ** 9, 10 ** 9, 10 ** 9, 10 ** 9])
        self.assertEqual(prog["replays_for"][0], 7)
        self.assertEqual(prog["first_win_tier"], {1: 0, 2: 0, 3: 1})

class TableTest(unittest.TestCase):
    def test_rows_average_the_planes_and_count_the_wins(self):
        runs = [result(2, 1, won, plane=p, coins=c, appeared=a)
                for p, (won, c, a) in enumerate([(1, 100, 10), (0, 0, 8), (1, 200, 10),
                                                 (1, 300, 9)])]
        (row,) = balance.summarise(runs)
        self.assertEqual((row["won"], row["runs"], row["coins"]), (3, 4, 150))
        self.assertEqual((row["appeared"], row["configured"]), (37, 40))
        self.assertAlmostEqual(balance.appearance([row], 2), 37 / 40)
        self.assertEqual(balance.clear_rate([row], 2, "mission", "skilled", 1), 0.75)
        self.assertIsNone(balance.clear_rate([row], 2, "mission", "skilled", 2))

    def test_lowest_clear_tier_needs_half_the_runs(self):
        runs = [result(4, t, int(t >= 2 or (t == 1 and p == 0)), plane=p)
                for t in range(6) for p in range(4)]
        rows = balance.summarise(runs)
        self.assertEqual(balance.lowest_clear_tier(rows, 4, "mission", "skilled"), 2)
        self.assertIsNone(balance.lowest_clear_tier(rows, 5, "mission", "skilled"))


if __name__ == "__main__":
    unittest.main()
