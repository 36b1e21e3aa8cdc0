// Type declarations of the bcd58 package.

/** What the Decimal constructor and every operand accept. */
export type DecimalLike = Decimal | string | number | bigint | Uint8Array;

/** A text that is not one number. */
export class ParseError extends SyntaxError {
    /** 1 more than 58 significant digits, 2 no number, 3 syntax, 4 exponent out of range,
     *  5 text after the number. */
    readonly code: 1 | 2 | 3 | 4 | 5;
    /** 1-based column of the fault. */
    readonly column: number;
    /** 0-based index of the fault. */
    readonly index: number;
    readonly text: string;
}

/** A failed evaluation; message is the calculator's ("Syntax error", "Divide by zero", ...). */
export class EvalError extends globalThis.EvalError {
    /** 1 syntax error, 2 unbalanced parenthesis, 3 divide by zero, 4 unknown variable,
     *  5 maximum variables exceeded, 6 unrecognized function, 7 wrong number of arguments,
     *  8 missing argument, 9 empty expression. */
    readonly code: number;
    /** 1-based column of the token at which the evaluation failed. */
    readonly column: number;
    /** 0-based index of that column in the expression. */
    readonly index: number;
    /** The failing token is expression.slice(start, end); empty at the end of the text. */
    readonly start: number;
    readonly end: number;
    readonly expression: string;
}

/** An immutable decimal number: 58 significant digits, exponent -9999 ... +9999. */
export class Decimal {
    /** Strings strictly (a ParseError otherwise), numbers by their shortest round-trip digits
     *  (a RangeError for NaN and infinities), bigints of at most 58 significant digits, a
     *  Decimal, or a 32-byte record (bytes that are not a number give the error zero). */
    constructor(value: DecimalLike);
    static isDecimal(x: unknown): x is Decimal;

    /** The flag byte: 0x80 negative, 0x40 negative exponent, 0x20 overflow, 0x02 error. */
    readonly flags: number;
    /** The result of an argument outside the domain, a zero divisor or a pole of Gamma. */
    readonly isError: boolean;
    /** A saturated value, +MAX or -MAX. */
    readonly isOverflow: boolean;
    readonly isZero: boolean;
    readonly isNegative: boolean;
    readonly sign: -1 | 0 | 1;

    /** The 32 bytes of the record (a copy). */
    toBytes(): Uint8Array;
    /** The 66-character form, e.g. "+4.794255386042030002732879352155713880818033679406006751889E-0001". */
    toString(): string;
    toJSON(): string;
    readonly [Symbol.toStringTag]: 'Decimal';
    /** The 66-character form for a string hint; a TypeError for a number hint (x < y, +x). */
    [Symbol.toPrimitive](hint: string): string;
    /** Positional, shortest: "0.5", "-120", "0". */
    toPlain(): string;
    /** n decimals (0 ... 10100), rounded half away from zero, no "+". */
    toFixed(n?: number): string;
    /** n significant digits (1 ... 58) laid out as Number.prototype.toPrecision does. */
    toPrecision(n?: number): string;
    /** The library's n-digit scientific form, "+1.23E+0025". */
    formatSci(n: number): string;
    format_sci(n: number): string;
    /** The library's positional form with n decimals, "+1.50". */
    formatFixed(n: number): string;
    format_fixed(n: number): string;
    /** The nearest double. */
    toNumber(): number;

    cmp(y: DecimalLike): -1 | 0 | 1;
    equals(y: DecimalLike): boolean;
    lt(y: DecimalLike): boolean;
    le(y: DecimalLike): boolean;
    gt(y: DecimalLike): boolean;
    ge(y: DecimalLike): boolean;

    add(y: DecimalLike): Decimal;
    sub(y: DecimalLike): Decimal;
    mul(y: DecimalLike): Decimal;
    div(y: DecimalLike): Decimal;
    mod(y: DecimalLike): Decimal;
    max(y: DecimalLike): Decimal;
    min(y: DecimalLike): Decimal;
    hypot(y: DecimalLike): Decimal;
    /** The angle of the point (this, y): this is the abscissa; in [0, 2 pi). */
    atan2(y: DecimalLike): Decimal;
    pow(y: DecimalLike): Decimal;
    /** Rounded half away from zero to n significant digits. */
    round(n: number): Decimal;

    abs(): Decimal;
    /** -|x|: forces the sign negative. */
    neg(): Decimal;
    /** -x: toggles the sign. */
    chs(): Decimal;
    int(): Decimal;
    frac(): Decimal;
    sqrt(): Decimal;
    sin(): Decimal;
    cos(): Decimal;
    tan(): Decimal;
    csc(): Decimal;
    sec(): Decimal;
    cot(): Decimal;
    abs_sin(): Decimal;
    absSin(): Decimal;
    asin(): Decimal;
    acos(): Decimal;
    atan(): Decimal;
    acot(): Decimal;
    acsc(): Decimal;
    asec(): Decimal;
    ln(): Decimal;
    log10(): Decimal;
    /** The signed decimal exponent as a Decimal. */
    exponent(): Decimal;
    exp(): Decimal;
    exp10(): Decimal;
    sinh(): Decimal;
    cosh(): Decimal;
    tanh(): Decimal;
    csch(): Decimal;
    sech(): Decimal;
    coth(): Decimal;
    asinh(): Decimal;
    acosh(): Decimal;
    atanh(): Decimal;
    acsch(): Decimal;
    asech(): Decimal;
    acoth(): Decimal;
    gamma(): Decimal;
    lngamma(): Decimal;
    fact(): Decimal;
}

type Unary = (x: DecimalLike) => Decimal;
type Binary = (a: DecimalLike, b: DecimalLike) => Decimal;

export const abs: Unary;
export const neg: Unary;
export const chs: Unary;
export const add: Binary;
export const sub: Binary;
export const mul: Binary;
export const div: Binary;
export const mod: Binary;
export const max: Binary;
export const min: Binary;
export const int: Unary;
export const frac: Unary;
export const sqrt: Unary;
export const hypot: Binary;
export const sin: Unary;
export const cos: Unary;
export const tan: Unary;
export const csc: Unary;
export const sec: Unary;
export const cot: Unary;
export const abs_sin: Unary;
export const absSin: Unary;
export const asin: Unary;
export const acos: Unary;
export const atan: Unary;
export const atan2: Binary;
export const acot: Unary;
export const acsc: Unary;
export const asec: Unary;
export const ln: Unary;
export const log10: Unary;
export const exponent: Unary;
export const exp: Unary;
export const pow: Binary;
export const exp10: Unary;
export const sinh: Unary;
export const cosh: Unary;
export const tanh: Unary;
export const csch: Unary;
export const sech: Unary;
export const coth: Unary;
export const asinh: Unary;
export const acosh: Unary;
export const atanh: Unary;
export const acsch: Unary;
export const asech: Unary;
export const acoth: Unary;
export const gamma: Unary;
export const lngamma: Unary;
export const fact: Unary;
export function cmp(a: DecimalLike, b: DecimalLike): -1 | 0 | 1;
export function round(x: DecimalLike, n: number): Decimal;
/** table[0] + table[1] x + ... by Horner's rule. */
export function poly(table: DecimalLike[], x: DecimalLike): Decimal;
/** The calculator's lenient reading of a literal; never fails. */
export function fromText(text: string): Decimal;
/** The double printed with six significant digits and read back. */
export function fromDouble(x: number): Decimal;
export const from_text: typeof fromText;
export const from_double: typeof fromDouble;

/** Operations throw a RangeError (with the flagged value as .result) for results carrying
 *  FLAG_ERROR, and for saturated ones unless overflow says otherwise. Returns the previous
 *  setting. */
export function setThrowOnError(on: boolean, overflow?: boolean): boolean;

export const ZERO: Decimal;
export const ONE: Decimal;
export const MINUS_ONE: Decimal;
export const TWO: Decimal;
export const HALF: Decimal;
export const POS_MAX: Decimal;
export const NEG_MAX: Decimal;
export const SQRT2: Decimal;
export const PI: Decimal;
export const TWO_PI: Decimal;
export const HALF_PI: Decimal;
export const QUARTER_PI: Decimal;
export const TWO_OVER_PI: Decimal;
export const PI_OVER_180: Decimal;
export const ONE_EIGHTY_OVER_PI: Decimal;
export const E: Decimal;
export const LN2: Decimal;
export const LN10: Decimal;
export const SQRT_TWO_PI: Decimal;
export const LN_SQRT_TWO_PI: Decimal;
export const EULER: Decimal;
export const SQRT_PI: Decimal;
/** The library's version, "major.minor.patch". */
export const VERSION: string;

/** Evaluates one line of the calculator's language; variables and ans carry over. Throws an
 *  EvalError on failure. */
export function evaluate(expression: string): Decimal;
/** The 36 callable functions in the calculator's listing order. */
export const functions: ReadonlyArray<{ readonly name: string; readonly arity: 1 | 2 }>;
/** The built-in names: "ans", "Pi", "Log2". */
export const builtins: ReadonlyArray<string>;
/** The user variables by name. */
export function variables(): Record<string, Decimal>;
export function setVariable(name: string, value: DecimalLike): void;
export function deleteVariable(name: string): boolean;
export function clearVariables(): void;
export function ans(): Decimal;
export function setAns(value: DecimalLike): void;
/** The size of the module's memory in bytes. */
export function memoryBytes(): number;
