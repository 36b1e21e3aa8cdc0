// The package in a real browser: headless Chromium loads the ES module from a local server, the
// module fetches bcd58.wasm beside it, and a page computes with it. Without Chromium the test is
// skipped, unless BCD58_REQUIRE_BROWSER is set (as CI sets it): then that is a failure.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import * as bcd from '../dist/bcd58.js';

const dist = new URL('../dist/', import.meta.url);
const page = `<!doctype html><meta charset="utf-8"><pre id="out">loading</pre>
<script type="module">
import * as bcd from './bcd58.js';
const out = {};
out.sin = bcd.sin('0.5').toString();
out.sum = new bcd.Decimal(0.1).add('0.2').toPlain();
out.big = new bcd.Decimal(2n ** 150n).toString();
try { bcd.evaluate('2 +* 3'); } catch (e) { out.eval = [e instanceof bcd.EvalError, e.code, e.column]; }
try { new bcd.Decimal('1.2.3'); } catch (e) { out.parse = [e instanceof SyntaxError, e.code, e.column]; }
bcd.evaluate('x = Gamma(0.5)');
out.x = bcd.evaluate('x^2 - Pi').toString();
document.getElementById('out').textContent = JSON.stringify(out);
</script>`;

function findChromium() {
    for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser', 'google-chrome']) {
        if (name && spawnSync(name, ['--version'], { encoding: 'utf8' }).status === 0) return name;
    }
    return null;
}

const chromium = findChromium();
const required = Boolean(process.env.BCD58_REQUIRE_BROWSER);

test('the module loads and computes in headless Chromium', { skip: !chromium && !required && 'no Chromium' }, async () => {
    assert.ok(chromium, 'Chromium is needed (BCD58_REQUIRE_BROWSER is set)');
    const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html' };
    const server = createServer((request, response) => {
        const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
        try {
            const body = name === 'index.html' ? page : readFileSync(new URL(name, dist));
            response.writeHead(200, { 'content-type': types[name.slice(name.lastIndexOf('.'))] ?? 'application/octet-stream' });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const profile = mkdtempSync(join(tmpdir(), 'bcd58-chromium-'));
    try {
        const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            `--user-data-dir=${profile}`, '--virtual-time-budget=10000', '--dump-dom'];
        if (process.getuid?.() === 0) flags.push('--no-sandbox');
        const url = `http://127.0.0.1:${server.address().port}/index.html`;
        const dom = await new Promise((resolve, reject) => {
            const child = spawn(chromium, [...flags, url], { stdio: ['ignore', 'pipe', 'ignore'] });
            let text = '';
            const timer = setTimeout(() => child.kill(), 60000);
            child.stdout.on('data', (chunk) => { text += chunk; });
            child.on('error', reject);
            child.on('close', () => { clearTimeout(timer); resolve(text); });
        });
        const json = /<pre id="out">([^<]*)<\/pre>/.exec(dom)?.[1];
        assert.ok(json && json !== 'loading', `the page did not compute: ${dom.slice(0, 500)}`);
        const out = JSON.parse(json.replaceAll('&quot;', '"'));
        assert.equal(out.sin, '+4.794255386042030002732879352155713880818033679406006751889E-0001');
        assert.equal(out.sum, '0.3');
        assert.equal(out.big, '+1.427247692705959881058285969449495136382746624000000000000E+0045');
        assert.deepEqual(out.eval, [true, 1, 4]);
        assert.deepEqual(out.parse, [true, 3, 4]);
        assert.equal(out.x, bcd.evaluate('Gamma(0.5)^2 - Pi').toString(), 'the digits of node');
    } finally {
        server.close();
        rmSync(profile, { recursive: true, force: true });
    }
});
