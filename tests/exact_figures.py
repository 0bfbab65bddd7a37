"""The figures of the command line's tables, made here from exact fractions: a ratio rounded
half to even, as the tests of the CSV and JSON compare them; and the hands counted here, over
how many cards of each part of a deck they take."""
import itertools
from fractions import Fraction
from math import comb, prod


def round_half_even(exact, decimals):
    """The fraction exact with decimals digits after the point, a tie going to the even one."""
    scaled = exact * 10**decimals
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return f"{whole // 10**decimals}.{whole % 10**decimals:0{decimals}d}"


def hands_by_part(parts, hand):
    """Each way for a hand of hand cards to take so many cards of each part (of parts cards),
    with the hands that take them so."""
    for taken in itertools.product(*(range(min(size, hand) + 1) for size in parts)):
        if sum(taken) == hand:
            yield taken, prod(comb(size, k) for size, k in zip(parts, taken))


def count_here(parts, hand, holds):
    """The hands that meet holds, over how many cards of each part they take."""
    return sum(hands for taken, hands in hands_by_part(parts, hand) if holds(taken))
