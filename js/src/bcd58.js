// bcd58 for JavaScript: decimal floating point with 58 significant digits and a four-digit
// exponent, the 36 functions of the calculator and its expression evaluator, computed by the C++
// library compiled to WebAssembly (bcd58.wasm beside this file).
//
// A Decimal is an immutable 32-byte packed-BCD record kept in JavaScript memory. An operation
// copies its operands into fixed slots of the module's memory, runs the library's C function and
// reads the result back; nothing is allocated in the module per operation. Texts go to one
// scratch area above the module's own data, which grows only when a longer text comes.

const wasmUrl = new URL('./bcd58.wasm', import.meta.url);

async function wasmBytes() {
    if (wasmUrl.protocol === 'file:' && typeof process === 'object' && process.versions?.node) {
        const { readFile } = await import('node:fs/promises');
        return readFile(wasmUrl);
    }
    const response = await fetch(wasmUrl);
    if (!response.ok) throw new Error(`bcd58: cannot load ${wasmUrl}: HTTP ${response.status}`);
    return response.arrayBuffer();
}

const { instance } = await WebAssembly.instantiate(await wasmBytes(), {});
const wasm = instance.exports;
if (wasm._initialize) wasm._initialize();
const memory = wasm.memory;

// Fixed slots above the module's data: three records (two operands and a result), one int,
// then the text area to the end of memory.
const A = (wasm.js_heap_base() + 15) & ~15;
const B = A + 32;
const R = B + 32;
const INT = R + 32;
const TEXT = INT + 32;
const A32 = A >> 2;
const B32 = B >> 2;
const R32 = R >> 2;
// The longest text (in UTF-16 code units) that a conversion or an evaluation takes.
const MAX_TEXT = 1 << 25;

let u8;
let i32;
function views() {
    u8 = new Uint8Array(memory.buffer);
    i32 = new Int32Array(memory.buffer);
}
views();
// Room for n bytes in the text area, growing the memory when it is short.
function room(n) {
    const short = TEXT + n - memory.buffer.byteLength;
    if (short > 0) {
        memory.grow(Math.ceil(short / 65536));
        views();
    }
}
room(16384);

const encoder = new TextEncoder();
// Writes s as UTF-8 and a NUL into the text area; returns its length in bytes.
function putText(s) {
    const n = s.length;
    if (n > MAX_TEXT) throw new RangeError(`bcd58: a text of ${n} characters is too long`);
    room(n + 1);
    let i = 0;
    for (; i < n; i++) {
        const c = s.charCodeAt(i);
        if (c >= 0x80) break;
        u8[TEXT + i] = c;
    }
    if (i < n) {
        room(3 * n + 1);
        i = encoder.encodeInto(s, u8.subarray(TEXT, TEXT + 3 * n)).written;
    }
    u8[TEXT + i] = 0;
    return i;
}
// The NUL-terminated text at p (ASCII: every text the library writes is).
function cString(p) {
    let s = '';
    for (; u8[p] !== 0; p++) s += String.fromCharCode(u8[p]);
    return s;
}

const FLAG_NEG = 0x80;
const FLAG_EXP_NEG = 0x40;
const FLAG_OVERFLOW = 0x20;
const FLAG_ERROR = 0x02;

// ---- Errors ----

const PARSE_MESSAGES = [
    'OK',
    'more than 58 significant digits',
    'no number',
    'not a number',
    'exponent out of range',
    'text after the number',
];

// A text that is not one number: code is the parser's status (1 more than 58 significant
// digits, 2 empty, 3 syntax, 4 exponent out of range, 5 text after the number), column the
// 1-based column at which the fault was found (index the same, 0-based).
export class ParseError extends SyntaxError {
    constructor(code, index, text) {
        const shown = text.length > 40 ? `${text.slice(0, 40)}...` : text;
        super(`bcd58: ${PARSE_MESSAGES[code]} at column ${index + 1} of ${JSON.stringify(shown)}`);
        this.name = 'ParseError';
        this.code = code;
        this.index = index;
        this.column = index + 1;
        this.text = text;
    }
}

// A failed evaluation: code is the evaluator's status (1 ... 9), message its text ("Syntax
// error", ...), column the 1-based column of the first character of the token at which it
// failed, as the calculator programs show it (index the same, 0-based), and [start, end) that
// token in the expression (empty at the end of the text, whose column is one past its end).
export class EvalError extends globalThis.EvalError {
    constructor(code, index, start, end, expression) {
        super(cString(wasm.js_eval_message(code)));
        this.name = 'EvalError';
        this.code = code;
        this.index = index;
        this.column = index + 1;
        this.start = start;
        this.end = end;
        this.expression = expression;
    }
}

let throwOnError = false;
let throwOnOverflow = false;

// Makes operations throw a RangeError, in place of returning a flagged value, for a result
// that carries FLAG_ERROR (an argument outside the domain, a zero divisor, a pole of Gamma)
// and, unless overflow is given separately, for a saturated result (FLAG_OVERFLOW). Returns the
// previous setting of the error flag. evaluate() is not affected: its flagged results are
// values, as in the calculator.
export function setThrowOnError(on, overflow = on) {
    const previous = throwOnError;
    throwOnError = Boolean(on);
    throwOnOverflow = Boolean(overflow);
    return previous;
}

function raise(name) {
    const flags = u8[R];
    let what;
    if (flags & FLAG_ERROR) {
        what = flags & FLAG_OVERFLOW ? 'division by zero or a pole' : 'argument outside the domain';
    } else {
        what = 'result beyond the exponent range';
    }
    const error = new RangeError(`bcd58: ${name}: ${what}`);
    error.result = new Decimal(TAKE);
    throw error;
}

// ---- The value type ----

// The private mark that makes the constructor take its record from the result slot.
const TAKE = Symbol('take');
let put; // put(x, at): writes the record of x at 32-bit index at

// Strict text to record: the status of the library's parser, the record in R on success.
function parseText(s) {
    const n = putText(s);
    const status = wasm.bcd_parse(TEXT, R, 0);
    // A NUL ends the text for the parser, but here it is a character like any other: after a
    // number it is text after the number, in place of one it begins no number.
    if (n === 0 || s.indexOf('\0') < 0) return status;
    if (status <= 1) {
        u8.fill(0, R, R + 32);
        return 5;
    }
    return status === 2 ? 3 : status;
}

function isBlank(c) {
    return c === 32 || (c >= 9 && c <= 13);
}
function isDigit(c) {
    return c >= 48 && c <= 57;
}
// The 0-based index at which the parser's failure lies, found by the parser's own grammar:
// the character that cannot continue the number, the start of a number out of range, the
// 59th significant digit, the first character after the number and its blanks.
function faultIndex(s, status) {
    const n = s.length;
    let i = 0;
    while (i < n && isBlank(s.charCodeAt(i))) i++;
    if (status === 2) return n;
    const start = i;
    if (s[i] === '+' || s[i] === '-') i++;
    let digits = 0;
    let significant = 0;
    let point = false;
    for (; i < n; i++) {
        const c = s.charCodeAt(i);
        if (c === 46 && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c)) break;
        digits++;
        if (c !== 48 || significant > 0) {
            significant++;
            if (status === 1 && significant === 59) return i;
        }
    }
    if (digits === 0) return i;
    if (status === 4) return start;
    if (s[i] === 'e' || s[i] === 'E') {
        i++;
        if (s[i] === '+' || s[i] === '-') i++;
        if (!isDigit(s.charCodeAt(i))) return i;
        while (isDigit(s.charCodeAt(i))) i++;
    }
    if (status === 5) while (i < n && isBlank(s.charCodeAt(i))) i++;
    return i;
}

const NUMBER_TEXT = /^(-?)(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/;
function fromNumber(x) {
    if (!Number.isFinite(x)) throw new RangeError(`bcd58: ${x} is not a finite number`);
    // String() gives the shortest digits that read back as the same double, in a form simple
    // enough to pack here: at most 21 digits, an exponent within -324 ... 308.
    const [, sign, whole, fraction = '', e = '0'] = NUMBER_TEXT.exec(String(x));
    const all = whole + fraction;
    let first = 0;
    while (first < all.length && all.charCodeAt(first) === 48) first++;
    u8.fill(0, R, R + 32);
    if (first === all.length) return;
    const exponent = whole.length - 1 - first + Number(e);
    const magnitude = Math.abs(exponent);
    u8[R] = (sign ? FLAG_NEG : 0) | (exponent < 0 ? FLAG_EXP_NEG : 0);
    u8[R + 1] = (Math.floor(magnitude / 1000) << 4) | (Math.floor(magnitude / 100) % 10);
    u8[R + 2] = ((Math.floor(magnitude / 10) % 10) << 4) | magnitude % 10;
    for (let i = first; i < all.length; i++) {
        const k = i - first;
        u8[R + 3 + (k >> 1)] |= (all.charCodeAt(i) - 48) << (k & 1 ? 0 : 4);
    }
}

function fromBigInt(x) {
    const status = parseText(String(x));
    if (status === 1) throw new RangeError('bcd58: a bigint with more than 58 significant digits');
    if (status === 4) throw new RangeError('bcd58: a bigint beyond the exponent range');
}

function fromBytes(x) {
    if (x.length !== 32) {
        throw new RangeError(`bcd58: a record has 32 bytes, not ${x.length}`);
    }
    u8.set(x, R);
    // Bytes that are not a number are the error zero, as every operation reads them.
    if (!wasm.bcd_is_well_formed(R)) {
        u8.fill(0, R, R + 32);
        u8[R] = FLAG_ERROR;
    }
}

// Leaves the record of any accepted value in R.
function load(value) {
    switch (typeof value) {
        case 'string': {
            const status = parseText(value);
            if (status !== 0) throw new ParseError(status, faultIndex(value, status), value);
            return;
        }
        case 'number':
            return fromNumber(value);
        case 'bigint':
            return fromBigInt(value);
        case 'object':
            if (value instanceof Decimal) return put(value, R32);
            if (value instanceof Uint8Array) return fromBytes(value);
    }
    throw new TypeError(
        `bcd58: cannot make a Decimal of ${value === null ? 'null' : typeof value}` +
            ' (a string, number, bigint, Decimal or 32-byte Uint8Array is needed)',
    );
}

export class Decimal {
    // The record as eight little-endian 32-bit words: a copy in or out is eight loads and
    // stores.
    #w0;
    #w1;
    #w2;
    #w3;
    #w4;
    #w5;
    #w6;
    #w7;

    // From a string (strictly: one number, blanks around it allowed, at most 58 significant
    // digits; otherwise a ParseError), a number (its shortest round-trip digits; NaN and
    // infinities are a RangeError), a bigint (at most 58 significant digits), a Decimal, or a
    // 32-byte record as a Uint8Array (bytes that are not a number give the error zero).
    constructor(value) {
        if (value !== TAKE) load(value);
        const h = i32;
        this.#w0 = h[R32];
        this.#w1 = h[R32 + 1];
        this.#w2 = h[R32 + 2];
        this.#w3 = h[R32 + 3];
        this.#w4 = h[R32 + 4];
        this.#w5 = h[R32 + 5];
        this.#w6 = h[R32 + 6];
        this.#w7 = h[R32 + 7];
    }

    static {
        put = (x, at) => {
            const h = i32;
            h[at] = x.#w0;
            h[at + 1] = x.#w1;
            h[at + 2] = x.#w2;
            h[at + 3] = x.#w3;
            h[at + 4] = x.#w4;
            h[at + 5] = x.#w5;
            h[at + 6] = x.#w6;
            h[at + 7] = x.#w7;
        };
    }

    // The flag byte: FLAG_NEG 0x80, FLAG_EXP_NEG 0x40, FLAG_OVERFLOW 0x20, FLAG_ERROR 0x02.
    get flags() {
        return this.#w0 & 0xff;
    }
    // The result of an argument outside the domain (also a zero divisor, a pole of Gamma).
    get isError() {
        return (this.#w0 & FLAG_ERROR) !== 0;
    }
    // A saturated value, +MAX or -MAX.
    get isOverflow() {
        return (this.#w0 & FLAG_OVERFLOW) !== 0;
    }
    get isZero() {
        return (this.#w0 & 0xff000000) === 0;
    }
    get isNegative() {
        return (this.#w0 & FLAG_NEG) !== 0 && (this.#w0 & 0xff000000) !== 0;
    }
    // -1, 0 or 1.
    get sign() {
        if ((this.#w0 & 0xff000000) === 0) return 0;
        return this.#w0 & FLAG_NEG ? -1 : 1;
    }

    // The 32 bytes of the record.
    toBytes() {
        put(this, A32);
        return u8.slice(A, A + 32);
    }
    // The 66-character form: sign, digit, point, 57 digits, "E", exponent sign, four digits.
    toString() {
        put(this, A32);
        wasm.bcd_to_text(TEXT, A);
        return cString(TEXT);
    }
    toJSON() {
        return this.toString();
    }
    get [Symbol.toStringTag]() {
        return 'Decimal';
    }
    // How node's console and util.inspect show it: the 66-character form and the flags.
    [Symbol.for('nodejs.util.inspect.custom')]() {
        const flags = `${this.isError ? ' error' : ''}${this.isOverflow ? ' overflow' : ''}`;
        return `Decimal(${this.toString()}${flags})`;
    }
    // In a string context the 66-character form. Arithmetic and relational operators would
    // compare or combine those texts, or doubles, silently: they are refused (use lt, add and
    // the like, or toNumber()).
    [Symbol.toPrimitive](hint) {
        if (hint === 'number') {
            throw new TypeError('bcd58: a Decimal is no number for operators; use its methods or toNumber()');
        }
        return this.toString();
    }
    // The shortest positional decimal: no exponent, no trailing zeros ("0.5", "-120", "0").
    toPlain() {
        const { sign, digits, e } = parts(this);
        const kept = digits.replace(/0+$/, '');
        if (kept === '') return '0';
        return sign + positional(kept, e, Math.max(0, kept.length - e - 1));
    }
    // Positional with n decimals (0 ... 10000), rounded half away from zero, laid out as
    // Number.prototype.toFixed does (a "-" but no "+"; every digit, whatever the exponent).
    toFixed(n = 0) {
        checkCount(n, 0, 10000, 'toFixed');
        const { sign, digits, e } = parts(this);
        const rounded = roundDigits(digits, e + 1 + n, e);
        if (rounded === null) return `${sign}0${n > 0 ? '.' : ''}${'0'.repeat(n)}`;
        return sign + positional(rounded.digits, rounded.e, n);
    }
    // n significant digits (1 ... 58), rounded half away from zero, laid out as
    // Number.prototype.toPrecision does: positional unless the exponent is below -6 or at
    // least n ("1.23e+25"). Without n, toPlain().
    toPrecision(n) {
        if (n === undefined) return this.toPlain();
        checkCount(n, 1, 58, 'toPrecision');
        const { sign, digits, e: e0 } = parts(this);
        if (digits[0] === '0') return n === 1 ? '0' : `0.${'0'.repeat(n - 1)}`;
        const { digits: d, e } = roundDigits(digits, n, e0);
        if (e < -6 || e >= n) {
            const rest = n > 1 ? `.${d.slice(1)}` : '';
            return `${sign}${d[0]}${rest}e${e < 0 ? '-' : '+'}${Math.abs(e)}`;
        }
        return sign + positional(d, e, n - e - 1);
    }
    // The library's digit-count form: sign, digit, point, n - 1 digits, "E", four-digit
    // exponent ("+1.23E+0025"); n is clamped to 1 ... 58.
    formatSci(n) {
        checkCount(n, -0x80000000, 0x7fffffff, 'formatSci');
        put(this, A32);
        wasm.bcd_format_sci(TEXT, A, n);
        return cString(TEXT);
    }
    // The library's positional form with n decimals, always signed ("+1.50"), with its
    // fallback to the 66-character form.
    formatFixed(n) {
        checkCount(n, -0x80000000, 0x7fffffff, 'formatFixed');
        room(n < 63 || n > 10056 ? 67 : n + 4);
        put(this, A32);
        wasm.bcd_format_fixed(TEXT, A, n);
        return cString(TEXT);
    }
    // format_sci and format_fixed: the library's names of the two forms above.
    format_sci(n) {
        return this.formatSci(n);
    }
    format_fixed(n) {
        return this.formatFixed(n);
    }
    // The nearest double.
    toNumber() {
        put(this, A32);
        return wasm.bcd_to_double(A);
    }

    // -1, 0 or 1 as this is below, equal to or above y, by value (every zero is equal; the
    // flags play no part).
    cmp(y) {
        put(this, A32);
        put(decimal(y), B32);
        return wasm.bcd_cmp(A, B);
    }
    equals(y) {
        return this.cmp(y) === 0;
    }
    lt(y) {
        return this.cmp(y) < 0;
    }
    le(y) {
        return this.cmp(y) <= 0;
    }
    gt(y) {
        return this.cmp(y) > 0;
    }
    ge(y) {
        return this.cmp(y) >= 0;
    }

    // This rounded half away from zero to n significant digits (n < 1 acts as 1).
    round(n) {
        checkCount(n, -0x80000000, 0x7fffffff, 'round');
        put(this, A32);
        wasm.bcd_round(A, R, n);
        return result('round');
    }

    static isDecimal(x) {
        return x instanceof Decimal;
    }
}

// The sign ("-" or ""), the 58 digits and the exponent of x, from its 66-character form.
function parts(x) {
    const text = x.toString();
    return {
        sign: text[0] === '-' ? '-' : '',
        digits: text[1] + text.slice(3, 60),
        e: Number(text.slice(61)),
    };
}
// The first k digits of d.ddd x 10^e, rounded half away from zero: {digits, e} (a carry out of
// the first digit raises e), or null when k < 0 or the rounding leaves nothing (0.4 to no
// digit). k beyond the digits pads with zeros.
function roundDigits(digits, k, e) {
    if (k >= digits.length) return { digits: digits + '0'.repeat(k - digits.length), e };
    if (k < 0) return null;
    let kept = digits.slice(0, k);
    if (digits.charCodeAt(k) < 53) return k === 0 ? null : { digits: kept, e };
    let i = k - 1;
    while (i >= 0 && kept[i] === '9') i--;
    if (i < 0) return { digits: `1${'0'.repeat(k)}`.slice(0, Math.max(k, 1)), e: e + 1 };
    kept = kept.slice(0, i) + String.fromCharCode(kept.charCodeAt(i) + 1) + '0'.repeat(k - 1 - i);
    return { digits: kept, e };
}
// d.ddd x 10^e written out with n decimals (digits beyond d are zeros, digits beyond n
// decimals are dropped).
function positional(d, e, n) {
    let whole;
    let fraction;
    if (e < 0) {
        whole = '0';
        fraction = '0'.repeat(-e - 1) + d;
    } else {
        whole = d.slice(0, e + 1).padEnd(e + 1, '0');
        fraction = d.slice(e + 1);
    }
    fraction = fraction.slice(0, n).padEnd(n, '0');
    return n > 0 ? `${whole}.${fraction}` : whole;
}

function checkCount(n, low, high, name) {
    if (!Number.isInteger(n)) throw new TypeError(`bcd58: ${name} needs an integer count`);
    if (n < low || n > high) throw new RangeError(`bcd58: ${name}: ${n} is outside ${low} ... ${high}`);
}

function decimal(y) {
    return y instanceof Decimal ? y : new Decimal(y);
}

function result(name) {
    if ((throwOnError && u8[R] & FLAG_ERROR) || (throwOnOverflow && u8[R] & FLAG_OVERFLOW)) raise(name);
    return new Decimal(TAKE);
}

// The operations of one and of two operands: the method name and the library function.
// Each becomes a method as a class would define it (not enumerable) and a module function.
function method(name, body) {
    Object.defineProperty(Decimal.prototype, name, { value: body, writable: true, configurable: true });
}
function unary(name, f) {
    method(name, function () {
        put(this, A32);
        f(A, R);
        return result(name);
    });
    return (x) => decimal(x)[name]();
}
function binary(name, f) {
    method(name, function (y) {
        put(this, A32);
        put(decimal(y), B32);
        f(A, B, R);
        return result(name);
    });
    return (x, y) => decimal(x)[name](y);
}

export const abs = unary('abs', wasm.bcd_abs);
export const neg = unary('neg', wasm.bcd_neg);
export const chs = unary('chs', wasm.bcd_chs);
export const add = binary('add', wasm.bcd_add);
export const sub = binary('sub', wasm.bcd_sub);
export const mul = binary('mul', wasm.bcd_mul);
export const div = binary('div', wasm.bcd_div);
export const mod = binary('mod', wasm.bcd_mod);
export const max = binary('max', wasm.bcd_max);
export const min = binary('min', wasm.bcd_min);
export const int = unary('int', wasm.bcd_int);
export const frac = unary('frac', wasm.bcd_frac);
export const sqrt = unary('sqrt', wasm.bcd_sqrt);
export const hypot = binary('hypot', wasm.bcd_hypot);
export const sin = unary('sin', wasm.bcd_sin);
export const cos = unary('cos', wasm.bcd_cos);
export const tan = unary('tan', wasm.bcd_tan);
export const csc = unary('csc', wasm.bcd_csc);
export const sec = unary('sec', wasm.bcd_sec);
export const cot = unary('cot', wasm.bcd_cot);
export const abs_sin = unary('abs_sin', wasm.bcd_abs_sin);
// The same under JavaScript's usual spelling.
export const absSin = unary('absSin', wasm.bcd_abs_sin);
export const asin = unary('asin', wasm.bcd_asin);
export const acos = unary('acos', wasm.bcd_acos);
export const atan = unary('atan', wasm.bcd_atan);
export const atan2 = binary('atan2', wasm.bcd_atan2);
export const acot = unary('acot', wasm.bcd_acot);
export const acsc = unary('acsc', wasm.bcd_acsc);
export const asec = unary('asec', wasm.bcd_asec);
export const ln = unary('ln', wasm.bcd_ln);
export const log10 = unary('log10', wasm.bcd_log10);
export const exponent = unary('exponent', wasm.bcd_exponent);
export const exp = unary('exp', wasm.bcd_exp);
export const pow = binary('pow', wasm.bcd_pow);
export const exp10 = unary('exp10', wasm.bcd_exp10);
export const sinh = unary('sinh', wasm.bcd_sinh);
export const cosh = unary('cosh', wasm.bcd_cosh);
export const tanh = unary('tanh', wasm.bcd_tanh);
export const csch = unary('csch', wasm.bcd_csch);
export const sech = unary('sech', wasm.bcd_sech);
export const coth = unary('coth', wasm.bcd_coth);
export const asinh = unary('asinh', wasm.bcd_asinh);
export const acosh = unary('acosh', wasm.bcd_acosh);
export const atanh = unary('atanh', wasm.bcd_atanh);
export const acsch = unary('acsch', wasm.bcd_acsch);
export const asech = unary('asech', wasm.bcd_asech);
export const acoth = unary('acoth', wasm.bcd_acoth);
export const gamma = unary('gamma', wasm.bcd_gamma);
export const lngamma = unary('lngamma', wasm.bcd_lngamma);
export const fact = unary('fact', wasm.bcd_fact);

export const cmp = (x, y) => decimal(x).cmp(y);
export const round = (x, n) => decimal(x).round(n);

// table[0] + table[1] x + ... + table[n] x^n by Horner's rule (n = table.length - 1), as the
// library's bcd_poly: each step one rounded product and one cut sum.
export function poly(table, x) {
    if (!Array.isArray(table) || table.length === 0) {
        throw new TypeError('bcd58: poly needs a non-empty array of coefficients');
    }
    const coefficients = table.map(decimal);
    const xd = decimal(x);
    const n = coefficients.length;
    const needed = 32 * (n + 1);
    room(needed);
    // The coefficients go to the text area, x after them.
    for (let i = 0; i < n; i++) put(coefficients[i], (TEXT >> 2) + 8 * i);
    put(xd, (TEXT >> 2) + 8 * n);
    wasm.bcd_poly(TEXT, TEXT + 32 * n, R, n - 1);
    return result('poly');
}

// The lenient reading of the calculator's literals (bcd_from_text): the longest prefix made of
// "+-.0123456789eE", digits after the 58th cut, an exponent out of range clamped; never fails.
export function fromText(text) {
    if (typeof text !== 'string') throw new TypeError('bcd58: fromText needs a string');
    putText(text);
    wasm.bcd_from_text(TEXT, R);
    return new Decimal(TAKE);
}

// The double printed with six significant digits and read back (bcd_from_double): 0.1 gives
// exactly 0.1, Math.PI gives 3.14159; infinities give +MAX and -MAX, NaN the error zero. The
// Decimal constructor keeps all the digits of a number instead.
export function fromDouble(x) {
    if (typeof x !== 'number') throw new TypeError('bcd58: fromDouble needs a number');
    new Float64Array(memory.buffer, INT, 1)[0] = x;
    wasm.bcd_from_double(INT, R);
    return new Decimal(TAKE);
}
// from_text and from_double: the library's names of the two readings above.
export const from_text = fromText;
export const from_double = fromDouble;

// ---- Constants ----

function constant(i) {
    u8.copyWithin(R, wasm.js_constant(i), wasm.js_constant(i) + 32);
    return new Decimal(TAKE);
}
export const ZERO = constant(0);
export const ONE = constant(1);
export const MINUS_ONE = constant(2);
export const TWO = constant(3);
export const HALF = constant(4);
export const POS_MAX = constant(5);
export const NEG_MAX = constant(6);
export const SQRT2 = constant(7);
export const PI = constant(8);
export const TWO_PI = constant(9);
export const HALF_PI = constant(10);
export const QUARTER_PI = constant(11);
export const TWO_OVER_PI = constant(12);
export const PI_OVER_180 = constant(13);
export const ONE_EIGHTY_OVER_PI = constant(14);
export const E = constant(15);
export const LN2 = constant(16);
export const LN10 = constant(17);
export const SQRT_TWO_PI = constant(18);
export const LN_SQRT_TWO_PI = constant(19);
export const EULER = constant(20);
export const SQRT_PI = constant(21);

export const VERSION = cString(wasm.bcd_version());

// ---- The evaluator ----

// The column the calculator shows for a failure at the evaluator's error position: that of the
// first character of the failing token, one past the end for the end of the text (1-based, in
// bytes of the UTF-8 text).
function errorColumn(length, pos) {
    if (pos < 0) return 1;
    return (pos < length ? pos : length) + 1;
}
// The index in s of the character that holds byte b of its UTF-8 form; with up, of the
// character after it unless b begins its character (so that a range of bytes becomes the
// range of the characters they touch). b at the end gives s.length.
function charIndex(s, b, up = false) {
    let i = 0;
    for (let bytes = 0; i < s.length; i++) {
        const c = s.codePointAt(i);
        const size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > b) {
            if (up && bytes < b) i += size === 4 ? 2 : 1;
            break;
        }
        bytes += size;
        if (size === 4) i++;
    }
    return i;
}

// Evaluates one line of the calculator's language: numbers, + - * / % ^ !, parentheses,
// assignments (x = 2) and deletions (x =), the constants ans, Pi and Log2, the 36 functions.
// Variables and ans carry from one call to the next. A failure throws an EvalError; a value
// carrying a flag (Sqrt(-1)) is a result, and becomes ans.
export function evaluate(expression) {
    if (typeof expression !== 'string') throw new TypeError('bcd58: evaluate needs a string');
    const length = putText(expression);
    const status = wasm.js_eval(TEXT, length, R, INT);
    if (status !== 0) {
        const column = errorColumn(length, i32[INT >> 2]);
        wasm.js_eval_token(INT + 8);
        const start = i32[(INT + 8) >> 2];
        const end = start + i32[(INT + 12) >> 2];
        // Byte positions are character positions in ASCII text.
        const index = length === expression.length ? (b) => b : (b, up) => charIndex(expression, b, up);
        throw new EvalError(status, index(column - 1), index(start), index(end, true), expression);
    }
    return new Decimal(TAKE);
}

// The callable functions of the evaluator in the calculator's listing order: {name, arity}.
export const functions = [];
for (let i = 0; wasm.js_function_name(i) !== 0; i++) {
    functions.push(Object.freeze({ name: cString(wasm.js_function_name(i)), arity: wasm.js_function_arg_count(i) }));
}
Object.freeze(functions);
// The built-in names an expression can read besides the variables.
export const builtins = Object.freeze(['ans', 'Pi', 'Log2']);

const NAME = /^[A-Za-z][A-Za-z0-9_]*$/;
function checkName(name) {
    if (typeof name !== 'string') throw new TypeError('bcd58: a variable name is a string');
    if (!NAME.test(name)) {
        throw new RangeError(`bcd58: "${name}" is not a name (a letter, then letters, digits, "_")`);
    }
    putText(name);
}

// The user variables, {name: Decimal}, in the order of their slots.
export function variables() {
    const all = {};
    for (let slot = 0, n = wasm.js_variable_slots(); slot < n; slot++) {
        const name = cString(wasm.js_variable_name(slot));
        if (name === '') continue;
        const p = wasm.js_variable_value(slot);
        u8.copyWithin(R, p, p + 32);
        all[name] = new Decimal(TAKE);
    }
    return all;
}
// Stores value under name, as "name = value" does (a name is significant to 20 characters);
// a RangeError when all 50 variables are taken by other names.
export function setVariable(name, value) {
    const d = decimal(value);
    checkName(name);
    put(d, A32);
    if (!wasm.js_variable_assign(TEXT, A)) {
        throw new RangeError('bcd58: all 50 variables are in use');
    }
}
// Removes the variable; false when there was none.
export function deleteVariable(name) {
    checkName(name);
    return wasm.js_variable_delete(TEXT) === 1;
}
// Removes every variable.
export function clearVariables() {
    for (const name of Object.keys(variables())) deleteVariable(name);
}
// The built-in ans: the value of the last successful evaluation.
export function ans() {
    const p = wasm.js_ans();
    u8.copyWithin(R, p, p + 32);
    return new Decimal(TAKE);
}
export function setAns(value) {
    put(decimal(value), A32);
    const p = wasm.js_ans();
    u8.copyWithin(p, A, A + 32);
}

// Size of the module's memory in bytes (for tests that watch it stay bounded).
export function memoryBytes() {
    return memory.buffer.byteLength;
}
