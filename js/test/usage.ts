// Compiled by the declarations test with tsc --strict: typical uses of the package must check.
import {
    Decimal, EvalError, ParseError, add, atan2, evaluate, functions, gamma, setThrowOnError,
    setVariable, sin, variables, PI, type DecimalLike,
} from '../dist/bcd58.js';

const x: Decimal = new Decimal('1.5');
const y: Decimal = x.add(2).mul(3n).div(0.5).sqrt().sin();
const z: Decimal = atan2(1, new Uint8Array(32));
const g: string = gamma(0.5).toPrecision(20);
const sign: -1 | 0 | 1 = y.cmp(PI);
const flags: boolean = z.isError || z.isOverflow;
const previous: boolean = setThrowOnError(false);
const operands: DecimalLike[] = ['1', 2, 3n, PI];
const total: Decimal = operands.reduce<Decimal>((s, v) => add(s, v), new Decimal(0));
try {
    evaluate('1 +');
} catch (e) {
    if (e instanceof EvalError) console.log(e.code, e.column, e.start, e.end, e.message);
    if (e instanceof ParseError) console.log(e.code, e.column);
}
setVariable('r', sin(x));
const saved: Record<string, string> = Object.fromEntries(
    Object.entries(variables()).map(([k, v]) => [k, v.toString()]),
);
const names: string[] = functions.filter((f) => f.arity === 2).map((f) => f.name);
console.log(y.toString(), g, sign, flags, previous, total.toPlain(), saved, names);
