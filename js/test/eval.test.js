// The evaluator through the package: results, ans and variables across calls, failures with
// their code and column, and the state a page saves and restores.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';

import * as bcd from '../dist/bcd58.js';

const { Decimal, evaluate } = bcd;

beforeEach(() => {
    bcd.clearVariables();
    bcd.setAns(0);
});

describe('evaluate', () => {
    test('values, ans and variables carry from one call to the next', () => {
        assert.ok(evaluate('2+3').equals(5));
        assert.ok(bcd.ans().equals(5));
        assert.ok(evaluate('ans*2').equals(10));
        assert.ok(evaluate('x = Sqrt(16)').equals(4));
        assert.ok(evaluate('x^2 + ans').equals(20));
        assert.deepEqual(Object.keys(bcd.variables()), ['x']);
        assert.ok(bcd.variables().x.equals(4));
        assert.ok(evaluate('x =').isZero, 'deletion');
        assert.deepEqual(bcd.variables(), {});
        assert.ok(evaluate('Pi').equals(bcd.PI) && evaluate('Log2').equals(bcd.LN2));
        assert.equal(evaluate('Sin(0.5)').toString(),
            '+4.794255386042030002732879352155713880818033679406006751889E-0001');
    });

    test('a flagged value is a result and becomes ans', () => {
        const r = evaluate('Sqrt(-1)');
        assert.ok(r.isError && r.isZero && bcd.ans().isError);
        assert.ok(evaluate('Gamma(-2)').isOverflow);
    });

    test('failures: the code, the message and the column of the failing token', () => {
        // expression, code, message, column, the failing token
        const cases = [
            ['', 9, 'Empty expression', 1, ''],
            ['   ', 9, 'Empty expression', 4, ''],
            ['2 +* 3', 1, 'Syntax error', 4, '*'],
            ['(2', 2, 'Unbalanced parenthesis', 3, ''],
            ['2)', 2, 'Unbalanced parenthesis', 2, ')'],
            ['5/(2-2)', 3, 'Divide by zero', 2, '/'],
            ['1 + foo', 4, 'Unknown variable', 5, 'foo'],
            ['sin (1)', 6, 'Unrecognized function', 1, 'sin'],
            ['Sin(1,2)', 7, 'Wrong number of arguments', 1, 'Sin'],
            ['Sin()', 8, 'Missing argument', 5, ')'],
            ['2ex', 1, 'Syntax error', 3, 'x'],
            ['1 + \u03c0', 1, 'Syntax error', 5, '\u03c0'],
            ['\u03c0\u03c0 + 1', 1, 'Syntax error', 1, '\u03c0'],
            ['\u{1d70b} + x', 1, 'Syntax error', 1, '\u{1d70b}'],
            ['2 \0 3', 1, 'Syntax error', 3, '\0'],
        ];
        for (const [expression, code, message, column, token] of cases) {
            assert.throws(
                () => evaluate(expression),
                (e) => e instanceof bcd.EvalError && e instanceof EvalError && e.code === code &&
                    e.message === message && e.column === column && e.index === column - 1 &&
                    e.expression === expression && expression.slice(e.start, e.end) === token &&
                    (token !== '' || e.start === expression.length) &&
                    e.start === e.index,
                JSON.stringify(expression),
            );
        }
        assert.ok(bcd.ans().isZero, 'a failure leaves ans as it was');
    });

    test('nesting up to the evaluator limit, and far beyond it without a crash', () => {
        const nested = (n) => `${'('.repeat(n)}1${')'.repeat(n)}`;
        assert.ok(evaluate(nested(999)).equals(1));
        assert.throws(() => evaluate(nested(1001)), (e) => e.code === 1);
        assert.throws(() => evaluate(nested(200000)), (e) => e.code === 1);
        assert.throws(() => evaluate('Sin('.repeat(5000)), (e) => e instanceof bcd.EvalError);
        assert.ok(evaluate('2+2').equals(4), 'the module works on after them');
    });
});

describe('variables for saving and restoring state', () => {
    test('setVariable, setAns and variables() restore what evaluations left', () => {
        evaluate('a = 1/3');
        evaluate('b = Gamma(0.5)');
        const saved = Object.fromEntries(Object.entries(bcd.variables()).map(([k, v]) => [k, v.toString()]));
        const savedAns = bcd.ans().toString();
        bcd.clearVariables();
        bcd.setAns(0);
        for (const [name, value] of Object.entries(saved)) bcd.setVariable(name, value);
        bcd.setAns(savedAns);
        assert.ok(evaluate('a*3 - ans').equals(evaluate('1/3*3 - Gamma(0.5)')));
        assert.equal(evaluate('b').toString(), saved.b);
        bcd.setVariable('Pi', 3);
        assert.ok(evaluate('Pi').equals(3), 'a variable hides the constant');
        assert.equal(bcd.deleteVariable('Pi'), true);
        assert.equal(bcd.deleteVariable('Pi'), false);
        assert.ok(evaluate('Pi').equals(bcd.PI));
        // A record with flags survives as its bytes.
        bcd.setVariable('err', new Decimal(bcd.sqrt(-1).toBytes()));
        assert.ok(bcd.variables().err.isError);
    });

    test('names as the evaluator takes them; the table of 50', () => {
        for (const bad of ['', '1x', '_x', 'a b', 'x-1', 'é']) {
            assert.throws(() => bcd.setVariable(bad, 1), RangeError, JSON.stringify(bad));
        }
        assert.throws(() => bcd.setVariable(5, 1), TypeError);
        assert.throws(() => bcd.setVariable('x', null), TypeError);
        const long = 'abcdefghijklmnopqrstuvwxy';
        bcd.setVariable(long, 7);
        assert.ok(evaluate(long.slice(0, 20)).equals(7), 'a name is significant to 20 characters');
        bcd.clearVariables();
        for (let i = 0; i < 50; i++) bcd.setVariable(`v${i}`, i);
        assert.throws(() => bcd.setVariable('w', 1), RangeError);
        assert.throws(() => evaluate('w = 1'), (e) => e.code === 5);
        bcd.setVariable('v7', 70);
        assert.ok(evaluate('v7').equals(70), 'reassigning in a full table');
        assert.equal(Object.keys(bcd.variables()).length, 50);
    });

    test('the function list for a palette', () => {
        const names = bcd.functions.map((f) => f.name);
        assert.equal(names.length, 36);
        assert.deepEqual(names.slice(0, 3), ['Sqrt', 'Sin', 'Cos']);
        assert.equal(names[35], 'Fact');
        assert.deepEqual(bcd.functions.filter((f) => f.arity === 2).map((f) => f.name), ['ATan2', 'Hypot']);
        assert.deepEqual(bcd.builtins, ['ans', 'Pi', 'Log2']);
        assert.ok(Object.isFrozen(bcd.functions));
    });
});
