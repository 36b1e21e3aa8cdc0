// The digit-identity net run as WebAssembly: its digests must be the committed ones, the same
// that every native build gives.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const program = new URL('../test-build/golden.cjs', import.meta.url);
const committed = new URL('../../tests/golden/digests.txt', import.meta.url);
const committedLong = new URL('../../tests/golden/digests_long.txt', import.meta.url);

// {name: "COUNT HASH"} from the "op NAME COUNT HASH" lines of a digest text.
function digests(text) {
    const ops = {};
    for (const line of text.split('\n')) {
        const [kind, name, count, hash] = line.split(' ');
        if (kind === 'op') ops[name] = `${count} ${hash}`;
    }
    return ops;
}

// The digests of one mode of the net run under WebAssembly against the committed file.
function check(file, args) {
    const run = spawnSync(process.execPath, [program.pathname, ...args], {
        encoding: 'utf8',
        maxBuffer: 1 << 26,
    });
    assert.equal(run.status, 0, run.stderr);
    const expected = digests(readFileSync(file, 'utf8'));
    const got = digests(run.stdout);
    assert.ok(Object.keys(expected).length > 40, 'the digest file names the operations');
    const moved = Object.keys(expected).filter((name) => got[name] !== expected[name]);
    assert.deepEqual(moved, [], `operations whose results differ: ${moved.join(', ')}`);
    assert.deepEqual(Object.keys(got).sort(), Object.keys(expected).sort());
}

test('the net gives the committed digests under WebAssembly', () => {
    check(committed, []);
});

// About a million cases: with BCD58_GOLDEN_LONG set, as for the native net's long mode.
test('the long mode of the net under WebAssembly', { skip: !process.env.BCD58_GOLDEN_LONG && 'BCD58_GOLDEN_LONG is not set' }, () => {
    check(committedLong, ['--long']);
});
