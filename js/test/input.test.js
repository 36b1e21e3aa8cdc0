// Bad input at the boundary: wrong types, huge texts, non-finite numbers, oversized bigints,
// records of the wrong length; and the module's memory stays bounded.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import * as bcd from '../dist/bcd58.js';

const { Decimal } = bcd;

test('values of the wrong type are a TypeError everywhere', () => {
    const wrong = [null, undefined, true, {}, [], [1, 2], () => 1, Symbol('x'), new Date(0), new Uint16Array(16), new ArrayBuffer(32), { valueOf: () => 1 }];
    for (const value of wrong) {
        assert.throws(() => new Decimal(value), TypeError);
        assert.throws(() => bcd.ONE.add(value), TypeError);
        assert.throws(() => bcd.sin(value), TypeError);
    }
    for (const value of [1, null, undefined, {}, ['1+1']]) {
        assert.throws(() => bcd.evaluate(value), TypeError);
        assert.throws(() => bcd.fromText(value), TypeError);
    }
    assert.throws(() => bcd.poly([], 1), TypeError);
    assert.throws(() => bcd.poly('12', 1), TypeError);
    assert.throws(() => bcd.fromDouble('1'), TypeError);
});

test('NaN and the infinities are a RangeError', () => {
    for (const value of [NaN, Infinity, -Infinity]) {
        assert.throws(() => new Decimal(value), RangeError);
        assert.throws(() => bcd.ONE.mul(value), RangeError);
    }
});

test('bigints beyond 58 significant digits or the exponent range are a RangeError', () => {
    assert.ok(new Decimal(10n ** 58n - 1n).equals(`${'9'.repeat(58)}`));
    for (const value of [10n ** 58n + 1n, -(10n ** 59n) - 7n, 10n ** 10000n, -(10n ** 20000n)]) {
        assert.throws(() => new Decimal(value), RangeError, String(value).slice(0, 20));
    }
});

test('records of the wrong length are a RangeError', () => {
    for (const n of [0, 1, 31, 33, 64]) {
        assert.throws(() => new Decimal(new Uint8Array(n)), RangeError, String(n));
    }
    const view = new Uint8Array(new ArrayBuffer(64), 16, 32);
    view.set(bcd.TWO.toBytes());
    assert.ok(new Decimal(view).equals(2), 'a view of 32 bytes inside a larger buffer');
});

test('10 MB texts: refused or read exactly, and the memory does not grow with each call', () => {
    const tenMB = 10 * 1024 * 1024;
    assert.throws(() => new Decimal('1'.repeat(tenMB)), (e) => e.code === 4 && e.column === 1);
    assert.throws(() => new Decimal('x'.repeat(tenMB)), (e) => e.code === 3 && e.column === 1);
    assert.throws(() => new Decimal(`1${' '.repeat(tenMB)}2`), (e) => e.code === 5 && e.column === tenMB + 2);
    assert.ok(new Decimal(`${'0'.repeat(tenMB)}1.5`).equals(1.5));
    assert.ok(new Decimal(`0.${'0'.repeat(9000)}1`).equals('1e-9001'));
    assert.ok(new Decimal(`1.${'0'.repeat(tenMB)}`).equals(1));
    assert.throws(() => new Decimal('\u00e9'.repeat(tenMB)), (e) => e.code === 3);
    assert.ok(bcd.fromText('7'.repeat(tenMB)).equals(bcd.fromText(`${'7'.repeat(58)}e${tenMB - 58}`)));
    assert.ok(bcd.evaluate(`${'1+'.repeat(tenMB / 20)}1`).equals(tenMB / 20 + 1));
    assert.throws(() => bcd.evaluate('y'.repeat(tenMB)), (e) => e.code === 4);
    assert.throws(() => bcd.evaluate(`1+${'\u03c0'.repeat(tenMB)}`), (e) => e.code === 1 && e.column === 3);
    const after = bcd.memoryBytes();
    for (let i = 0; i < 5; i++) {
        assert.throws(() => new Decimal('9'.repeat(tenMB)), (e) => e.code === 4);
        assert.throws(() => bcd.evaluate(`2*${'y'.repeat(tenMB)}`), (e) => e.code === 4);
    }
    assert.equal(bcd.memoryBytes(), after, 'texts reuse one area');
    assert.throws(() => new Decimal('1'.repeat(40 * 1024 * 1024)), RangeError, 'beyond the longest text');
});

test('many operations leave the memory as it was', () => {
    const before = bcd.memoryBytes();
    let x = new Decimal(1);
    for (let i = 0; i < 50000; i++) x = x.add('0.5').mul(1.0000001).sin().sqrt().add(i);
    assert.ok(!x.isError);
    for (let i = 0; i < 20000; i++) bcd.evaluate('z = Gamma(2.5) + 1').toString();
    assert.equal(bcd.memoryBytes(), before);
});

test('any 32 bytes, through every operation, give a number and no trap of the module', () => {
    let seed = 7;
    const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const records = [bcd.ZERO, bcd.POS_MAX, bcd.NEG_MAX, bcd.sqrt(-1), bcd.div(1, 0), new Decimal('1e-9999'),
        new Decimal('-9.99e9999'), bcd.PI.neg()];
    for (let k = 0; k < 300; k++) {
        const bytes = new Uint8Array(32);
        // Mostly digits (numbers of every exponent and sign, zeros with digits behind byte 3,
        // every flag bit), now and then any byte at all.
        for (let i = 0; i < 32; i++) {
            bytes[i] = i === 0 || random() < 0.05 ? Math.floor(random() * 256) : Math.floor(random() * 10) * 16 + Math.floor(random() * 10);
        }
        if (random() < 0.1) bytes[3] = 0;
        records.push(new Decimal(bytes));
    }
    const unary = bcd.functions.filter((f) => f.arity === 1).map((f) => (f.name === 'Log' ? 'ln' : f.name.toLowerCase()));
    unary.push('exp10', 'log10', 'lngamma', 'exponent', 'absSin');
    const binary = ['add', 'sub', 'mul', 'div', 'mod', 'max', 'min', 'hypot', 'atan2', 'pow'];
    const formed = (d) => {
        const b = d.toBytes();
        return b.slice(1).every((v) => (v >> 4) < 10 && (v & 15) < 10);
    };
    for (const [i, x] of records.entries()) {
        for (const name of unary) assert.ok(formed(x[name]()), `${name}(${x})`);
        const y = records[(i * 7 + 3) % records.length];
        for (const name of binary) assert.ok(formed(x[name](y)), `${name}(${x}, ${y})`);
        assert.equal(x.toString().length, 66);
        x.round(1 + (i % 60));
        x.toFixed(i % 30);
        x.formatSci(i % 60);
    }
    assert.ok(bcd.evaluate('Sin(2) + 1').gt(1), 'the module works on after them');
});
