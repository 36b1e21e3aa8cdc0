"""bcd58: decimal floating point with 58 significant digits and a four-digit exponent.

    >>> import bcd58
    >>> bcd58.sin(bcd58.Decimal("0.5"))
    Decimal('0.4794255386042030002732879352155713880818033679406006751889')

bcd58.Decimal is an immutable number holding the library's 32-byte record; every library
function is here under its C name without "bcd_" (sin, atan2, lngamma, exp10, ...) and takes
anything Decimal() takes. Outside ``with bcd58.quiet():`` a result that the library flags
raises ValueError (a domain error), ZeroDivisionError (a zero divisor or pole) or
OverflowError (a saturation); inside, the flagged value comes back (x.is_error,
x.is_overflow). evaluate() runs the calculator's expression language.
"""
import decimal as _decimal
import numbers as _numbers

from . import _core
from ._core import *  # noqa: F401,F403 -- the functions, Decimal, the constants
from ._core import Decimal, EvalError, ParseError, __version__, pi, e, ln2  # noqa: F401
from ._core import __getattr__  # noqa: F401 -- bcd58.dtype, made on first use (NumPy is optional)

_numbers.Real.register(Decimal)

_FORMAT_CONTEXT = _decimal.Context(prec=_decimal.MAX_PREC, rounding=_decimal.ROUND_HALF_EVEN,
                                   Emax=_decimal.MAX_EMAX, Emin=_decimal.MIN_EMIN)


def _format(text, format_spec):
    # The exact value through decimal's format mini-language, ties to even whatever the
    # caller's decimal context says.
    with _decimal.localcontext(_FORMAT_CONTEXT):
        return format(_decimal.Decimal(text), format_spec)


_core._set_format_helper(_format)

# Names that would shadow built-ins stay out of "from bcd58 import *".
_SHADOWING = {"abs", "int", "max", "min", "round", "pow"}
__all__ = sorted(name for name in dir(_core)
                 if not name.startswith("_") and name not in _SHADOWING) + ["__version__"]
