// The type declarations name exactly what the module exports, and declare every method the
// Decimal prototype has.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import * as bcd from '../dist/bcd58.js';

const declarations = readFileSync(new URL('../dist/bcd58.d.ts', import.meta.url), 'utf8');

test('every export is declared, and every declaration exported', () => {
    const declared = [...declarations.matchAll(/^export (?:const|function|class) (\w+)/gm)].map((m) => m[1]);
    assert.deepEqual([...declared].sort(), Object.keys(bcd).sort());
});

test('every method of Decimal is declared', () => {
    const body = declarations.slice(declarations.indexOf('export class Decimal'));
    const members = new Set([...body.slice(0, body.indexOf('\n}')).matchAll(/^ {4}(?:readonly |static )?(\w+)[(:]/gm)].map((m) => m[1]));
    const own = Object.getOwnPropertyNames(bcd.Decimal.prototype).filter((n) => n !== 'constructor');
    assert.deepEqual(own.filter((n) => !members.has(n)), []);
    assert.deepEqual([...members].filter((n) => !own.includes(n) && n !== 'constructor' && n !== 'isDecimal'), []);
});

test('the declarations compile, with typical uses, under tsc --strict', () => {
    const tsc = new URL('../node_modules/typescript/bin/tsc', import.meta.url).pathname;
    const usage = new URL('./usage.ts', import.meta.url).pathname;
    const run = spawnSync(process.execPath, [tsc, '--noEmit', '--strict', '--target', 'es2022',
        '--module', 'nodenext', '--moduleResolution', 'nodenext', usage], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stdout + run.stderr);
});
