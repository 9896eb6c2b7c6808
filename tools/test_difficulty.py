#!/usr/bin/python3
"""The difficulty report's own choices, on made-up runs: run by CTest (make test)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import difficulty as d  # noqa: E402


def runs(needed, lost=0):
    """Runs at the calibration budget: one won after each count of moves, and some lost."""
    out = [{"result": "won", "movesLeftOnWin": d.CALIBRATION_MOVES - n, "score": 1000} for n in needed]
    return out + [{"result": "lost", "movesLeftOnWin": None, "score": 100}] * lost


class ChooseMoves(unittest.TestCase):
    def test_the_budget_nearest_the_intended_rate(self):
        # Won after 10..19 moves, one seed each: 15 moves win half of them.
        entry = {"level": 50, "rate": 0.5}
        m, why = d.choose_moves(entry, runs(range(10, 20)), runs([]), runs([]))
        self.assertEqual((m, why), (14, ""))

    def test_a_budget_the_random_bot_wins_with_most_left_gives_way_to_a_near_one(self):
        # The random bot once won after 7 moves: budgets of 15 or more leave it more than half.
        entry = {"level": 50, "rate": 0.5}
        rating = runs([10] * 45 + [14] * 5 + [15] * 3 + [30] * 47)
        m, why = d.choose_moves(entry, rating, runs([]), runs([7], lost=99))
        self.assertEqual(m, 14)  # 0.50 at 14, 0.53 at 15: the looser one is as near, but loose
        self.assertEqual(why, "")
        self.assertEqual(d.loose_share(entry, runs([7], lost=99), 15), 0.01)
        self.assertEqual(d.loose_share(entry, runs([7], lost=99), 14), 0.0)

    def test_looseness_never_pulls_a_budget_far_from_the_rate(self):
        entry = {"level": 50, "rate": 0.5}
        rating = runs([10] * 40 + [20] * 15 + [30] * 45)
        m, why = d.choose_moves(entry, rating, runs([]), runs([3], lost=99))
        self.assertEqual(m, 20)  # 0.40 at 10..19 would be 0.10 off: looseness is reported instead
        self.assertIn("random wins 1.0 %", why)

    def test_the_first_levels_are_held_to_their_floors(self):
        entry = {"level": 4, "rate": 0.95}
        rating = runs([8] * 90 + [11] * 9 + [40])
        greedy = runs([8] * 50 + [13] * 40, lost=10)
        m, _ = d.choose_moves(entry, rating, greedy, runs([]))
        self.assertEqual(m, 13)  # the rating bot reaches 0.99 at 11, greedy 0.9 only at 13

    def test_a_level_not_won_in_sixty_moves_says_so(self):
        m, why = d.choose_moves({"level": 3, "rate": 0.95}, runs([], lost=10), runs([]), runs([]))
        self.assertEqual(m, d.CALIBRATION_MOVES)
        self.assertIn("not reached", why)


class Summary(unittest.TestCase):
    def row(self, level, rate, most_left, intended=0.5, greedy=0.9):
        return {"level": level, "mechanic": "cage", "intended_rate": intended, "win_rate": rate, "breather": 0,
                "greedy_win_rate": greedy, "random_win_rate": 0.1, "random_wins_with_most_left": most_left,
                "rollout_win_rate": ""}

    def test_levels_off_their_rate_and_random_wins_with_most_left_are_named(self):
        rows = [self.row(5, 0.96, 3, 0.95), self.row(6, 0.97, 0, 0.95), self.row(7, 0.5, 2),
                self.row(8, 0.38, 0), self.row(9, 0.58, 1)]
        text = "\n".join(d.summary(rows))
        self.assertIn("within 0.10 of the intended rate: 4 of 5 (off: 8 0.380/0.50)", text)
        # Level 5 is before the rule: its three wins are not counted.
        self.assertIn("levels 6 on: 3 wins on 2 of 4 levels (7: 2, 9: 1)", text)
        self.assertIn("hardest five: 8 0.380, 7 0.500", text)

    def test_the_report_counts_a_random_win_that_leaves_more_than_half(self):
        doc_entry = {"level": 8, "mechanic": "cage", "rate": 0.5, "moves": 20}
        random_runs = [{"result": "won", "movesLeftOnWin": left, "score": 1} for left in (11, 10, 3)]
        rows = d.report_rows({"levels": [doc_entry]}, {8: runs([10] * 4, lost=4)}, {"random": {8: random_runs}})
        self.assertEqual(rows[0]["random_wins_with_most_left"], 1)  # 10 of 20 left is half, not most


if __name__ == "__main__":
    unittest.main()
