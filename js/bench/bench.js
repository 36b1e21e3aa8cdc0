// Time per call of bcd58 (through its JavaScript API, so every figure includes the crossing
// into WebAssembly and back) beside decimal.js at 58 significant digits, in one run, over the
// operands of the native side-by-side benchmark (bench/operands.h). Before timing, each row
// checks that both libraries agree on every operand, so that both compute the same function.
//
//   node bench/bench.js [--quick] [--json FILE]
//
// Run it pinned to one core (taskset -c N); js/bench/run.sh (make js-bench) does, and writes
// the speed table of docs/web.md and docs/web.png.
import { readFileSync, writeFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

import DecimalJs from 'decimal.js';

import * as bcd from '../dist/bcd58.js';

const args = process.argv.slice(2);
const quick = args.includes('--quick');
const jsonAt = args.indexOf('--json');
const jsonFile = jsonAt >= 0 ? args[jsonAt + 1] : null;

// The operand lists of bench/operands.h, by their C names.
function operandLists() {
    const header = readFileSync(new URL('../../bench/operands.h', import.meta.url), 'utf8');
    const lists = {};
    for (const m of header.matchAll(/constexpr const char\* (k\w+)\[kCount\] = \{([^}]*)\}/g)) {
        lists[m[1]] = [...m[2].matchAll(/"([^"]+)"/g)].map((q) => q[1]);
    }
    return lists;
}
const lists = operandLists();

const D = DecimalJs.clone({ precision: 58, rounding: DecimalJs.ROUND_HALF_UP });

// name, operand lists, the bcd58 call, the decimal.js call (null where it has none). A call is
// the text of a method call on the operands a and b.
const rows = [
    ['add', ['kPairX', 'kPairY'], 'a.add(b)', 'a.plus(b)'],
    ['sub', ['kPairX', 'kPairY'], 'a.sub(b)', 'a.minus(b)'],
    ['mul', ['kPairX', 'kPairY'], 'a.mul(b)', 'a.times(b)'],
    ['div', ['kPairX', 'kPairY'], 'a.div(b)', 'a.div(b)'],
    ['sqrt', ['kSqrtX'], 'a.sqrt()', 'a.sqrt()'],
    ['exp', ['kExpX'], 'a.exp()', 'a.exp()'],
    ['ln', ['kLogX'], 'a.ln()', 'a.ln()'],
    ['log10', ['kLogX'], 'a.log10()', 'a.log(10)'],
    ['pow', ['kPairX', 'kPowY'], 'a.pow(b)', 'a.pow(b)'],
    ['sin', ['kAngleX'], 'a.sin()', 'a.sin()'],
    ['cos', ['kAngleX'], 'a.cos()', 'a.cos()'],
    ['tan', ['kAngleX'], 'a.tan()', 'a.tan()'],
    ['atan', ['kAtanX'], 'a.atan()', 'a.atan()'],
    ['asin', ['kAsinX'], 'a.asin()', 'a.asin()'],
    ['sinh', ['kAngleX'], 'a.sinh()', 'a.sinh()'],
    ['tanh', ['kAngleX'], 'a.tanh()', 'a.tanh()'],
    ['asinh', ['kAngleX'], 'a.asinh()', 'a.asinh()'],
    ['gamma', ['kGamma7X'], 'a.gamma()', null],
];

// Both results agree to 50 significant digits (the functions' accuracies are far better; this
// only shows that the two rows compute the same thing).
function agree(a, b) {
    const x = new D(a.toString());
    const difference = x.minus(b).abs();
    return difference.lte(x.abs().times('1e-50'));
}

// A timer of one row and one library: calls cycling through the 16 operands, as many per batch
// as take about 40 ms (10 ms with --quick); each call of the timer gives one batch's ns per call.
// The loop is compiled for each row and library apart, with the call written out in it, so that
// the harness adds the same few nanoseconds to both and no call site is shared between rows.
function timer(call, operands) {
    if (operands.length !== 16) throw new Error('16 operands per row');
    const loop = new Function(
        'operands',
        'calls',
        `let sink;
        for (let k = 0; k < calls; k++) {
            const o = operands[k & 15];
            const a = o[0];
            const b = o[1];
            sink = ${call};
        }
        return sink;`,
    );
    const batch = (calls) => {
        const t0 = performance.now();
        loop(operands, calls);
        return performance.now() - t0;
    };
    const target = quick ? 10 : 40;
    let calls = 16;
    for (let ms = batch(calls); ms < target / 4; ms = batch(calls)) calls *= 4;
    calls = Math.max(16, Math.ceil((calls * target) / batch(calls)));
    return () => (batch(calls) * 1e6) / calls;
}
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

// Every row of both libraries is checked and calibrated first; then the rounds go over all the
// rows in turn, so that a disturbance of the machine touches every row alike, and each figure
// is the median of its rounds.
const timed = [];
for (const [name, listNames, ours, theirs] of rows) {
    const texts = listNames.map((l) => lists[l]);
    const count = texts[0].length;
    const mine = Array.from({ length: count }, (_, i) => texts.map((t) => new bcd.Decimal(t[i])));
    const peer = Array.from({ length: count }, (_, i) => texts.map((t) => new D(t[i])));
    if (theirs) {
        const [f, g] = [ours, theirs].map((call) => new Function('a', 'b', `return ${call};`));
        for (let i = 0; i < count; i++) {
            const a = f(...mine[i]);
            const b = g(...peer[i]);
            if (!agree(a, b)) {
                throw new Error(`${name}(${texts.map((t) => t[i]).join(', ')}): bcd58 ${a}, decimal.js ${b}`);
            }
        }
    }
    timed.push({ name, ours: timer(ours, mine), theirs: theirs && timer(theirs, peer), a: [], b: [] });
}
const rounds = quick ? 3 : 7;
for (let round = 0; round < rounds; round++) {
    for (const row of timed) {
        row.a.push(row.ours());
        if (row.theirs) row.b.push(row.theirs());
    }
}
const results = [];
for (const row of timed) {
    const bcdNs = median(row.a);
    const peerNs = row.theirs ? median(row.b) : null;
    results.push({ name: row.name, bcd58_ns: bcdNs, decimaljs_ns: peerNs, ratio: peerNs ? peerNs / bcdNs : null });
    const ratio = peerNs ? `${(peerNs / bcdNs).toFixed(1)}x` : '';
    const peerText = peerNs ? peerNs.toFixed(0).padStart(9) : '        -';
    console.log(`${row.name.padEnd(6)} bcd58 ${bcdNs.toFixed(0).padStart(8)} ns   decimal.js ${peerText} ns   ${ratio}`);
}

const report = {
    node: process.version,
    decimaljs: JSON.parse(readFileSync(new URL('../node_modules/decimal.js/package.json', import.meta.url), 'utf8')).version,
    bcd58: bcd.VERSION,
    wasm_bytes: readFileSync(new URL('../dist/bcd58.wasm', import.meta.url)).length,
    rounds,
    rows: results,
};
if (jsonFile) writeFileSync(jsonFile, `${JSON.stringify(report, null, 2)}\n`);
