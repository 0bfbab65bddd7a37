"""The figures of the command line's tables, made here from exact fractions: a ratio rounded
half to even, as the tests of the CSV and JSON compare them."""
from fractions import Fraction


def round_half_even(exact, decimals):
    """The fraction exact with decimals digits after the point, a tie going to the even one."""
    scaled = exact * 10**decimals
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return f"{whole // 10**decimals}.{whole % 10**decimals:0{decimals}d}"
