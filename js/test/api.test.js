// The Decimal type: construction, the operations and their wiring, flags, the throwing mode,
// the text forms and comparisons.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { readFileSync } from 'node:fs';
import { inspect } from 'node:util';

import * as bcd from '../dist/bcd58.js';

const { Decimal, ParseError } = bcd;
const text = (x) => new Decimal(x).toString();
const hex = (d) => Buffer.from(d.toBytes()).toString('hex');

describe('construction', () => {
    test('strings, numbers and bigints give their exact digits', () => {
        const cases = [
            ['0.5', '+5.000000000000000000000000000000000000000000000000000000000E-0001'],
            ['  -123.456e2 ', '-1.234560000000000000000000000000000000000000000000000000000E+0004'],
            ['.5', '+5.000000000000000000000000000000000000000000000000000000000E-0001'],
            ['-0', '+0.000000000000000000000000000000000000000000000000000000000E+0000'],
            [0.1, '+1.000000000000000000000000000000000000000000000000000000000E-0001'],
            [-0, '+0.000000000000000000000000000000000000000000000000000000000E+0000'],
            [5e-324, '+5.000000000000000000000000000000000000000000000000000000000E-0324'],
            [Number.MAX_VALUE, '+1.797693134862315700000000000000000000000000000000000000000E+0308'],
            [2 ** 53 + 2, '+9.007199254740994000000000000000000000000000000000000000000E+0015'],
            [-42n, '-4.200000000000000000000000000000000000000000000000000000000E+0001'],
            [10n ** 9999n, '+1.000000000000000000000000000000000000000000000000000000000E+9999'],
            [-(10n ** 57n) - 1n, '-1.000000000000000000000000000000000000000000000000000000001E+0057'],
            [10n ** 70n * 123n, '+1.230000000000000000000000000000000000000000000000000000000E+0072'],
        ];
        for (const [value, expected] of cases) assert.equal(text(value), expected, String(value));
    });

    test('a number gives the record of its shortest digits read as text', () => {
        let seed = 99;
        const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
        const values = [0, -0, 1, -1, 0.1, 5e-324, -Number.MIN_VALUE * 3, Number.MAX_VALUE, 1e21, 123e-20,
            2 ** 53, -(2 ** 53) - 2, 1e-7, 100, 1234567.25];
        for (let k = 0; k < 20000; k++) {
            const v = (random() < 0.5 ? -1 : 1) * random() ** 3 * 10 ** Math.floor(random() * 620 - 310);
            values.push(v, Math.round(v));
        }
        for (const v of values) {
            if (!Number.isFinite(v)) continue;
            assert.equal(hex(new Decimal(v)), hex(new Decimal(String(v))), String(v));
        }
    });

    test('a record round-trips through its 32 bytes; bytes that are no number are the error zero', () => {
        const pi = new Decimal(bcd.PI.toBytes());
        assert.equal(hex(pi), hex(bcd.PI));
        assert.equal(pi.toString(), bcd.PI.toString());
        const bytes = bcd.PI.toBytes();
        bytes[0] |= 0x01; // an unnamed flag bit travels with the record
        assert.equal(new Decimal(bytes).flags, bcd.PI.flags | 0x01);
        bytes[9] = 0xfa; // a nibble above 9
        const bad = new Decimal(bytes);
        assert.ok(bad.isError && bad.isZero);
        assert.ok(bad.add(1).equals(1), 'the error zero adds as zero');
        // The Decimal keeps a copy: changing the array later changes nothing.
        const source = bcd.TWO.toBytes();
        const two = new Decimal(source);
        source[3] = 0x90;
        assert.ok(two.equals(2));
    });

    test('strict text: the parser code and the column of the fault', () => {
        const cases = [
            ['', 2, 1],
            ['   ', 2, 4],
            ['abc', 3, 1],
            ['1.2.3', 3, 4],
            ['12abc', 3, 3],
            ['1e', 3, 3],
            ['1e+x', 3, 4],
            ['--1', 3, 2],
            ['.', 3, 2],
            ['1 2', 5, 3],
            ['1,5', 5, 2],
            ['  1e10000', 4, 3],
            ['1e-10000', 4, 1],
            [`1${'0'.repeat(57)}23`, 1, 59],
            [`0.000${'1'.repeat(60)}`, 1, 64],
            ['1\0', 5, 2],
            ['1\0 2', 5, 2],
            ['\x001', 3, 1],
            ['\u0663', 3, 1], // an Arabic-Indic digit is no digit
            ['5\u00a0', 5, 2], // nor is a no-break space a blank
        ];
        for (const [input, code, column] of cases) {
            assert.throws(
                () => new Decimal(input),
                (e) => e instanceof ParseError && e instanceof SyntaxError && e.code === code &&
                    e.column === column && e.index === column - 1 && e.text === input,
                JSON.stringify(input),
            );
        }
        assert.equal(text('1e9999'), '+1.000000000000000000000000000000000000000000000000000000000E+9999');
    });

    test('fromText reads leniently as the calculator reads literals', () => {
        assert.equal(bcd.fromText('1.2.3').toString(), text(123));
        assert.equal(bcd.fromText('9e10000').toString(), text('9e9999'));
        assert.ok(bcd.fromText('abc').isZero);
        assert.equal(bcd.fromText(`1${'0'.repeat(56)}729`).toString(), text(`1${'0'.repeat(56)}7e2`));
        assert.ok(bcd.fromDouble(Math.PI).equals('3.14159'));
        assert.ok(bcd.fromDouble(Infinity).equals(bcd.POS_MAX) && bcd.fromDouble(Infinity).isOverflow);
        assert.ok(bcd.fromDouble(NaN).isError);
    });
});

// JavaScript names of the calculator's functions.
const methodOf = (name) => ({ Log: 'ln' })[name] ?? name.toLowerCase();

describe('operations', () => {
    test('every operation of the C header is there under its C name without bcd_', () => {
        const header = readFileSync(new URL('../../bcd/bcd.h', import.meta.url), 'utf8');
        const names = new Set([...header.matchAll(/^[a-z][\w ]*\bbcd_(\w+)\(/gm)].map((m) => m[1]));
        // Record handling that a Decimal does by itself, the console reader and the batch calls.
        const inherent = ['zero', 'copy', 'read', 'read_text', 'text_normalize', 'text_pack', 'to_text',
            'parse', 'is_well_formed', 'version', 'format_fixed_size', 'map1', 'map2', 'op_name', 'op_arity'];
        const methods = ['format_sci', 'format_fixed', 'to_double'];
        assert.ok(names.has('sin') && names.has('abs_sin') && names.has('format_fixed'));
        for (const name of names) {
            if (inherent.includes(name)) continue;
            if (methods.includes(name)) {
                const method = name === 'to_double' ? 'toNumber' : name;
                assert.equal(typeof Decimal.prototype[method], 'function', name);
            } else {
                assert.equal(typeof bcd[name], 'function', name);
            }
        }
        assert.equal(hex(bcd.abs_sin('-1')), hex(bcd.absSin('-1')));
        assert.equal(new Decimal('2.5').format_fixed(1), new Decimal('2.5').formatFixed(1));
    });

    test('each function is wired to its library operation: method, module function and evaluator agree', () => {
        assert.equal(bcd.functions.length, 36);
        const args = ['0.375', '-2.75', '1.5'];
        for (const { name, arity } of bcd.functions) {
            const method = methodOf(name);
            for (const a of args) {
                const b = '0.625';
                const viaEval = bcd.evaluate(arity === 1 ? `${name}(${a})` : `${name}(${a}, ${b})`);
                const viaMethod = arity === 1 ? new Decimal(a)[method]() : new Decimal(a)[method](b);
                const viaFunction = arity === 1 ? bcd[method](a) : bcd[method](a, b);
                assert.equal(hex(viaMethod), hex(viaEval), `${name}(${a})`);
                assert.equal(hex(viaFunction), hex(viaEval), `${name}(${a}) as a module function`);
            }
        }
        // Operations beside the calculator's functions.
        assert.equal(hex(bcd.evaluate('7/2')), hex(new Decimal(7).div(2)));
        assert.equal(hex(bcd.evaluate('2^0.5')), hex(bcd.pow(2, '0.5')));
        assert.equal(hex(bcd.evaluate('5!')), hex(new Decimal(5).fact()));
    });

    test('arithmetic and functions give the library digits', () => {
        const x = new Decimal('1.5');
        assert.ok(x.add(2).equals(3.5) && x.sub(2).equals(-0.5) && x.mul(3).equals(4.5));
        assert.equal(text(bcd.div(1, 3)), '+3.333333333333333333333333333333333333333333333333333333333E-0001');
        assert.ok(bcd.mod(7, 3).equals(1) && bcd.mod(-7, 3).equals(-1));
        assert.equal(text(bcd.sqrt(2)), '+1.414213562373095048801688724209698078569671875376948073176E+0000');
        assert.ok(bcd.gamma(5).equals(24) && bcd.fact(20).equals(2432902008176640000n));
        assert.ok(bcd.sin(bcd.PI).isZero && bcd.atan2(-1, 0).equals(bcd.PI));
        assert.equal(text(bcd.sin(0.5)), '+4.794255386042030002732879352155713880818033679406006751889E-0001');
        assert.ok(bcd.round(bcd.PI, 3).equals('3.14') && bcd.exponent('1.5e-7').equals(-7));
        assert.ok(bcd.max(1, 2).equals(2) && bcd.min(1, 2).equals(1) && bcd.hypot(3, 4).equals(5));
        assert.ok(bcd.neg(-3).equals(-3) && bcd.chs(-3).equals(3) && bcd.abs(-3).equals(3));
        assert.ok(bcd.poly([1, 2, 3], 2).equals(17) && bcd.poly([5], 9).equals(5));
        assert.ok(bcd.int('-2.5').equals(-2) && bcd.frac('-2.5').equals('-0.5'));
    });

    test('values are immutable', () => {
        const x = new Decimal(2);
        x.add(1);
        x.sqrt();
        assert.ok(x.equals(2));
        assert.deepEqual(Object.keys(x), []);
        const enumerable = [];
        for (const key in x) enumerable.push(key);
        assert.deepEqual(enumerable, [], 'methods are not enumerable');
        assert.throws(() => {
            x.flags = 0x80;
        }, TypeError);
        const bytes = x.toBytes();
        bytes[3] = 0x50;
        assert.ok(x.equals(2), 'toBytes gives a copy');
    });

    test('flags: domain errors, zero divisors, poles and saturation', () => {
        const cases = [
            [bcd.sqrt(-1), 0x02, true, false, true],
            [bcd.div(1, 0), 0x22, true, true, false],
            [bcd.gamma(-1), 0x22, true, true, false],
            [bcd.csc(0), 0x20, false, true, false],
            [bcd.ln(0), 0xa0, false, true, false],
            [bcd.exp(1e6), 0x20, false, true, false],
            [bcd.PI, 0x00, false, false, false],
        ];
        for (const [value, flags, isError, isOverflow, isZero] of cases) {
            assert.equal(value.flags, flags, value.toString());
            assert.equal(value.isError, isError);
            assert.equal(value.isOverflow, isOverflow);
            assert.equal(value.isZero, isZero);
        }
        assert.ok(bcd.NEG_MAX.isNegative && bcd.NEG_MAX.sign === -1 && bcd.ZERO.sign === 0);
    });

    test('the throwing mode: RangeError with the flagged value, overflow optional', () => {
        try {
            assert.equal(bcd.setThrowOnError(true), false);
            for (const f of [() => bcd.sqrt(-1), () => bcd.div(1, 0), () => bcd.asin(2), () => bcd.exp(1e6)]) {
                assert.throws(f, (e) => e instanceof RangeError && e.result instanceof Decimal &&
                    (e.result.isError || e.result.isOverflow));
            }
            assert.ok(bcd.sqrt(4).equals(2), 'ordinary results are returned');
            // The evaluator's flagged results stay values.
            assert.ok(bcd.evaluate('Sqrt(-1)').isError);
            bcd.setThrowOnError(true, false);
            assert.ok(bcd.exp(1e6).isOverflow);
            assert.throws(() => bcd.ln(-1), RangeError);
        } finally {
            bcd.setThrowOnError(false);
        }
        assert.ok(bcd.sqrt(-1).isError);
    });
});

describe('text forms', () => {
    test('toString is the 66-character form; toPlain the shortest positional decimal', () => {
        assert.equal(bcd.PI.toString().length, 66);
        assert.equal(bcd.POS_MAX.toString(), `+9.${'9'.repeat(57)}E+9999`);
        assert.equal(JSON.stringify({ x: bcd.HALF }), `{"x":"${bcd.HALF.toString()}"}`);
        assert.equal(`${bcd.HALF}`, bcd.HALF.toString());
        assert.equal(String(bcd.TWO), bcd.TWO.toString());
        assert.equal(inspect(bcd.sqrt(-1)), `Decimal(${bcd.ZERO} error)`);
        assert.equal(inspect(bcd.div(1, 0)), `Decimal(${bcd.POS_MAX} error overflow)`);
        assert.equal(Object.prototype.toString.call(bcd.PI), '[object Decimal]');
        // Operators would compare the texts ("+5...E+0000" > "+1...E+0001"): refused.
        for (const f of [() => new Decimal(5) < new Decimal(10), () => +bcd.TWO, () => bcd.TWO * 2, () => Math.max(bcd.TWO, 1)]) {
            assert.throws(f, TypeError);
        }
        const plain = [
            ['0.5', '0.5'],
            ['-120', '-120'],
            ['0', '0'],
            ['1e-7', '0.0000001'],
            ['123.456', '123.456'],
            ['1e20', '100000000000000000000'],
            ['-9.75e2', '-975'],
        ];
        for (const [input, expected] of plain) assert.equal(new Decimal(input).toPlain(), expected);
        assert.equal(bcd.PI.toPlain(), '3.141592653589793238462643383279502884197169399375105820975');
        assert.equal(bcd.POS_MAX.toPlain().length, 10000);
        for (const s of ['0.1', '-2.5e-30', '12345678901234567890.5']) assert.ok(new Decimal(new Decimal(s).toPlain()).equals(s));
    });

    test('toFixed, toPrecision and the library forms', () => {
        const fixed = [
            ['2.345', 2, '2.35'],
            ['-1.005', 2, '-1.01'],
            ['0.5', 0, '1'],
            ['0.4', 0, '0'],
            ['0.0049', 2, '0.00'],
            ['0.005', 2, '0.01'],
            ['9.996', 2, '10.00'],
            ['123', 0, '123'],
        ];
        for (const [x, n, expected] of fixed) assert.equal(new Decimal(x).toFixed(n), expected, `${x} ${n}`);
        const precision = [
            ['123.456', 4, '123.5'],
            ['0.000001234', 2, '0.0000012'],
            ['1.234e-7', 2, '1.2e-7'],
            ['1.23e25', 3, '1.23e+25'],
            ['-5', 1, '-5'],
            ['99.96', 3, '100'],
            ['0', 3, '0.00'],
            ['2', 1, '2'],
            ['12', 1, '1e+1'],
        ];
        for (const [x, n, expected] of precision) assert.equal(new Decimal(x).toPrecision(n), expected, `${x} ${n}`);
        // As Number.prototype.toPrecision lays out the same digits.
        for (const v of [123.456, 0.00012, 1.7e-7, 98765, 1.5e21]) {
            for (const n of [1, 3, 5]) assert.equal(new Decimal(v).toPrecision(n), v.toPrecision(n), `${v} ${n}`);
        }
        assert.equal(bcd.PI.formatSci(3), '+3.14E+0000');
        assert.equal(new Decimal('1.5').formatFixed(2), '+1.50');
        assert.equal(new Decimal('1e300').toFixed(2), `1${'0'.repeat(300)}.00`);
        assert.equal(new Decimal('1e-9999').toFixed(10000), `0.${'0'.repeat(9998)}10`);
        for (const v of [0.001, -0.001, 1234.5678, 0.125, -7]) {
            for (const n of [0, 2, 5]) assert.equal(new Decimal(v).toFixed(n), v.toFixed(n), `${v} ${n}`);
        }
        for (const [f, error] of [
            [() => bcd.PI.toFixed(-1), RangeError],
            [() => bcd.PI.toFixed(1.5), TypeError],
            [() => bcd.PI.toPrecision(0), RangeError],
            [() => bcd.PI.toPrecision(59), RangeError],
            [() => bcd.PI.toPrecision('3'), TypeError],
            [() => bcd.PI.round(NaN), TypeError],
        ]) {
            assert.throws(f, error);
        }
        assert.equal(bcd.PI.toNumber(), Math.PI);
    });
    test('toPrecision and toFixed lay out digits as the Number methods do (seeded random values)', () => {
        // A double's methods round its binary value, a Decimal its shortest digits; the two agree
        // wherever the cut falls inside those digits and is no tie, which the filter keeps.
        let seed = 12345;
        const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
        let compared = 0;
        for (let k = 0; k < 20000; k++) {
            const v = (random() < 0.5 ? -1 : 1) * random() ** 3 * 10 ** Math.floor(random() * 40 - 20);
            const digits = String(Math.abs(v)).replace(/e.*/, '').replace('.', '').replace(/^0+/, '').replace(/0+$/, '');
            const e = Math.floor(Math.log10(Math.abs(v)));
            const p = 1 + Math.floor(random() * 21);
            const f = Math.floor(random() * 21);
            const d = new Decimal(v);
            if (p < digits.length - 1) {
                assert.equal(d.toPrecision(p), v.toPrecision(p), `${v} toPrecision(${p})`);
                compared++;
            }
            if (Math.abs(v) < 1e21 && e + 1 + f < digits.length - 1) {
                assert.equal(d.toFixed(f), v.toFixed(f), `${v} toFixed(${f})`);
                compared++;
            }
        }
        assert.ok(compared > 20000);
    });
});

describe('comparisons', () => {
    test('by value, with any operand the constructor takes', () => {
        const x = new Decimal('1.5');
        assert.equal(x.cmp(2), -1);
        assert.equal(x.cmp('1.50'), 0);
        assert.equal(x.cmp(1n), 1);
        assert.equal(bcd.cmp(-1, -2), 1);
        assert.ok(x.lt(2) && x.le(1.5) && x.gt(1) && x.ge('1.5') && !x.gt(1.5) && !x.lt(1.5));
        assert.ok(new Decimal('-0').equals(0) && bcd.sqrt(-1).equals(0), 'every zero is equal');
        assert.ok(bcd.POS_MAX.equals(`9.${'9'.repeat(57)}e9999`), 'flags play no part');
        assert.ok(!bcd.PI.equals(3.14));
    });
});
