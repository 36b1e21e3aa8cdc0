// The calculator page in a real browser: headless Chromium (Debian's, on PATH or named by
// CHROMIUM), driven by puppeteer-core, loads the page from a plain static server started here
// over this folder, after `make web` has laid out lib/. The expected values come from the same
// package in node, evaluated in the same order. Screenshots in the light and the dark scheme go
// to WEB_SCREENSHOTS (`make web-screenshots` points it at docs/), else to a scratch folder.
import assert from 'node:assert/strict';
import { accessSync, constants, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, join, normalize, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const root = fileURLToPath(new URL('..', import.meta.url));
const bcd = await import(new URL('../lib/bcd58.js', import.meta.url));

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        for (const dir of (process.env.PATH ?? '').split(delimiter)) {
            const path = join(dir, name);
            try {
                accessSync(path, constants.X_OK);
                return path;
            } catch {
                // not here
            }
        }
    }
    throw new Error('Chromium is needed: Debian\'s chromium on PATH, or its path in CHROMIUM');
}

// A plain static server of the folder, as `python3 -m http.server` serves it.
function startServer() {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm' };
    const server = createServer((request, response) => {
        let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        if (path.endsWith('/')) path += 'index.html';
        const file = normalize(join(root, path));
        if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'content-type': types[file.slice(file.lastIndexOf('.'))] ?? 'application/octet-stream' });
        response.end(readFileSync(file));
    });
    return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

let server;
let browser;
let page;
let url;
let profile;
// What the page reported: uncaught errors, console errors, failed requests.
const problems = [];

// Types a line into the expression field and presses Enter.
async function enter(line) {
    await page.focus('#expression');
    await page.$eval('#expression', (input) => { input.value = ''; });
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
}

// The newest entry of the list.
function newest() {
    return page.$eval('#results li', (li) => ({
        expression: li.querySelector('.expr')?.textContent,
        sci: li.querySelector('.sci')?.textContent ?? null,
        plain: li.querySelector('.plain')?.textContent ?? null,
        flag: li.querySelector('.flag')?.textContent ?? null,
        marked: li.querySelector('.marked')?.textContent ?? null,
        message: li.querySelector('.message')?.textContent ?? null,
    }));
}

const field = () => page.$eval('#expression', (input) => ({ value: input.value, start: input.selectionStart, end: input.selectionEnd }));

async function load() {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
}

// Node's evaluator, fresh for each sequence: the digits and flags the page must show.
function expected(lines) {
    bcd.clearVariables();
    bcd.setAns(0);
    const out = [];
    for (const line of lines) {
        try {
            const value = bcd.evaluate(line);
            out.push({ sci: value.toString(), plain: value.toPlain(), error: value.isError, overflow: value.isOverflow });
        } catch (error) {
            out.push({ message: error.message, column: error.column, start: error.start, end: error.end });
        }
    }
    return out;
}

describe('the calculator page in headless Chromium', { timeout: 240000 }, () => {
    before(async () => {
        server = await startServer();
        url = `http://127.0.0.1:${server.address().port}/`;
        profile = mkdtempSync(join(tmpdir(), 'bcd58-web-'));
        const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'];
        if (process.getuid?.() === 0) args.push('--no-sandbox');
        browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile, timeout: 60000 });
        const origin = url.slice(0, -1);
        await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        page = await browser.newPage();
        await page.setViewport({ width: 1200, height: 860 });
        page.on('pageerror', (error) => problems.push(`error: ${error.message}`));
        page.on('console', (message) => { if (message.type() === 'error') problems.push(`console: ${message.text()}`); });
        page.on('requestfailed', (request) => problems.push(`request: ${request.url()}`));
        await load();
    });

    after(async () => {
        await browser?.close();
        server?.close();
        if (profile) rmSync(profile, { recursive: true, force: true });
    });

    test('results: the expression, its 66-character form and the plain decimal; flags noted', async () => {
        const lines = ['Sqrt(2)*Pi^2', '0.1 + 0.2', 'x = Gamma(0.5)', 'x^2 - Pi', '7 % 3', 'Sqrt(-1)', '10^9999*10', '2^3!'];
        const want = expected(lines);
        for (const [i, line] of lines.entries()) {
            await enter(line);
            const got = await newest();
            assert.equal(got.expression, line);
            assert.equal(got.sci, want[i].sci, line);
            assert.equal(got.sci.length, 66);
            assert.equal(got.plain, want[i].plain, line);
            assert.equal(got.flag === null, !want[i].error && !want[i].overflow, `${line}: flag note`);
            assert.deepEqual(await field(), { value: '', start: 0, end: 0 }, 'the line is cleared after a result');
        }
        const flags = await page.$$eval('#results li .flag', (notes) => notes.map((n) => n.textContent.split(':')[0]));
        assert.deepEqual(flags, ['Overflow', 'Domain error']);
        assert.equal(await page.$$eval('#results li', (items) => items.length), lines.length);
        // The variables panel shows x.
        assert.deepEqual(await page.$$eval('#variables dt', (names) => names.map((n) => n.textContent)), ['x']);
        // A long decimal (10^9999 saturates to 10000 digits) scrolls in its own box.
        const long = await page.$eval('#results li:nth-child(2) .plain', (box) => ({ cls: box.className, tall: box.scrollHeight > box.clientHeight }));
        assert.deepEqual(long, { cls: 'plain long', tall: true });
    });

    test('a failure: the message, a caret under the token, the token selected for correcting', async () => {
        const cases = [
            // line, caret line
            ['2 +* 3', '   ^'],
            ['Sin(1,2)', '^~~'],
            ['(2', '  ^'],
            ['sin(1)', '^~~'],
            ['5/(2-2)', ' ^'],
            ['y + 1', '^'],
            ['2\t3', '  ^'],
        ];
        const want = expected(cases.map(([line]) => line));
        for (const [i, [line, caret]] of cases.entries()) {
            await enter(line);
            const got = await newest();
            assert.equal(got.sci, null, line);
            const w = want[i];
            assert.ok(w.message, `${line} fails in node too`);
            assert.equal(got.marked, `${line.replace('\t', ' ')}\n${caret}`, line);
            assert.equal(got.message, `${w.message} at column ${w.column}`, line);
            assert.deepEqual(await field(), { value: line, start: w.start, end: w.end }, `${line}: kept, token selected`);
        }
        const status = await page.$eval('#status', (s) => s.textContent);
        assert.match(status, / at column \d+\.$/);
        // A blank line evaluates nothing; a line longer than the programs take is refused whole,
        // not cut (a cut line could give another number), and stays in the field.
        const count = await page.$$eval('#results li', (items) => items.length);
        await enter('   ');
        await page.$eval('#expression', (input) => { input.value = `1${'0'.repeat(65535)}`; });
        await page.keyboard.press('Enter');
        assert.equal(await page.$$eval('#results li', (items) => items.length), count);
        assert.equal(await page.$eval('#status', (s) => s.textContent), 'Line too long: 65536 characters, at most 65535.');
        assert.equal((await field()).value.length, 65536);
        await page.$eval('#expression', (input) => { input.value = `1${'0'.repeat(65534)}`; });
        await page.keyboard.press('Enter');
        assert.equal((await newest()).sci, bcd.evaluate(`1${'0'.repeat(65534)}`).toString(), 'the longest line is taken');
        assert.equal(await page.$$eval('#results li', (items) => items.length), count + 1);
    });

    test('Up and Down walk the history; Down past the newest gives back the draft', async () => {
        await load();
        await enter('1+1');
        await enter('2+2');
        await enter('3+3');
        await page.keyboard.type('draft');
        const walk = [];
        for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
            await page.keyboard.press(key);
            walk.push((await field()).value);
        }
        assert.deepEqual(walk, ['3+3', '2+2', '1+1', '2+2', '3+3', 'draft', 'draft']);
        // The cursor rests at the end of a recalled line; Enter evaluates it again.
        await page.keyboard.press('ArrowUp');
        assert.deepEqual(await field(), { value: '3+3', start: 3, end: 3 });
        await page.keyboard.press('Enter');
        assert.equal((await newest()).plain, '6');
        // At the oldest line Up stays there.
        const total = (await page.evaluate(() => JSON.parse(localStorage.getItem('bcd58.calculator')).history)).length;
        for (let i = 0; i < total + 2; i++) await page.keyboard.press('ArrowUp');
        assert.equal((await field()).value, 'Sqrt(2)*Pi^2');
    });

    test('the palette: the 36 functions and the constants, inserted at the cursor, by keyboard too', async () => {
        const names = await page.$$eval('#palette button', (buttons) => buttons.map((b) => b.textContent));
        assert.deepEqual([...names].sort(), [...bcd.functions.map((f) => f.name), ...bcd.builtins].sort());
        assert.equal(names.length, 39);
        const titles = await page.$$eval('#palette button', (buttons) => buttons.filter((b) => !b.title).map((b) => b.textContent));
        assert.deepEqual(titles, [], 'every button carries its help line');
        assert.match(await page.$eval('#palette button[data-name="ATan2"]', (b) => b.title), /^ATan2\(a, b\): angle/);

        // A function at the cursor, between what is typed: 2*|+1 -> 2*Sin(|)+1.
        await enter('');
        await page.keyboard.type('2*+1');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');
        await page.click('#palette button[data-name="Sin"]');
        assert.deepEqual(await field(), { value: '2*Sin()+1', start: 6, end: 6 });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'expression');
        await page.keyboard.type('0.5');
        await page.keyboard.press('Enter');
        assert.equal((await newest()).sci, bcd.evaluate('2*Sin(0.5)+1').toString());

        // Around a selection: Sqrt over "2", then the cursor after the call.
        await page.keyboard.type('2+2');
        await page.$eval('#expression', (input) => input.setSelectionRange(2, 3));
        await page.click('#palette button[data-name="Sqrt"]');
        assert.deepEqual(await field(), { value: '2+Sqrt(2)', start: 9, end: 9 });
        // A constant replaces the selection.
        await page.$eval('#expression', (input) => input.setSelectionRange(0, 1));
        await page.click('#palette button[data-name="Pi"]');
        assert.deepEqual(await field(), { value: 'Pi+Sqrt(2)', start: 2, end: 2 });

        // Keyboard alone: Tab from the line reaches Evaluate, then the palette (one stop); the
        // arrows, Home and End move in it, Enter inserts, Esc returns to the line.
        await enter('');
        await page.keyboard.type('1+');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'evaluate');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Functions and constants',
            'the next stop folds the palette');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Pi',
            'then the palette, at the button used last');
        await page.keyboard.press('Home');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Sin');
        await page.keyboard.press('ArrowRight');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Cos');
        await page.keyboard.press('End');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Log2');
        await page.keyboard.press('ArrowRight');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Sin', 'wraps around');
        await page.keyboard.press('End');
        await page.keyboard.press('ArrowLeft');
        // One tab stop: only the button last visited is in the tab order.
        assert.deepEqual(await page.$$eval('#palette button[tabindex="0"]', (b) => b.map((x) => x.textContent)), ['Pi']);
        const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
        assert.equal(outline, 'solid', 'the focused button shows its focus');
        await page.keyboard.press('Enter');
        assert.deepEqual(await field(), { value: '1+Pi', start: 4, end: 4 });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'expression');
        for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Pi');
        await page.keyboard.press('Escape');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'expression');
    });

    test('variables and ans persist across a reload, flags and history too', async () => {
        await enter('r = 3');
        await enter('e = Sqrt(-1)');
        await enter('big = 9.99e9999 * 10');
        await enter('Pi = 22/7');
        await enter('r^2');
        const before = await page.evaluate(() => document.querySelectorAll('#results li').length);
        await load();
        assert.equal(await page.evaluate(() => document.querySelectorAll('#results li').length), before, 'the results are back');
        assert.deepEqual(await page.$$eval('#variables dt', (names) => names.map((n) => n.textContent)), ['x', 'r', 'e', 'big', 'Pi']);
        const want = expected(['x = Gamma(0.5)', 'r = 3', 'e = Sqrt(-1)', 'big = 9.99e9999 * 10', 'Pi = 22/7', 'r^2',
            'ans + 1', 'x^2', 'e', 'big', 'Pi', 'Pi =', 'Pi']).slice(6);
        for (const [i, line] of ['ans + 1', 'x^2', 'e', 'big', 'Pi', 'Pi =', 'Pi'].entries()) {
            await enter(line);
            const got = await newest();
            assert.equal(got.sci, want[i].sci, line);
            assert.equal(got.flag === null, !want[i].error && !want[i].overflow, `${line}: flag kept`);
        }
        assert.equal(want[0].plain, '10');
        // The history is back too: Up recalls the lines entered before the reload.
        await load();
        await page.focus('#expression');
        await page.keyboard.press('ArrowUp');
        assert.equal((await field()).value, 'Pi');
        // Storage nearly full: the older history and results give way, the variables stay.
        const lines = await page.evaluate(() => JSON.parse(localStorage.getItem('bcd58.calculator')).history.length);
        await page.evaluate(() => {
            localStorage.removeItem('bcd58.calculator');
            for (let n = 6 << 20; n > 0; n -= 1 << 15) {
                try {
                    localStorage.setItem('filler', 'x'.repeat(n));
                    return;
                } catch {
                    // smaller
                }
            }
        });
        await enter('z = 5');
        const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('bcd58.calculator')));
        assert.ok(kept.history.length <= (lines + 1) / 2 && kept.variables.some(([name]) => name === 'z'), `the history was cut to fit: ${kept.history.length} lines`);
        await load();
        await enter('z * 2');
        assert.equal((await newest()).plain, '10');
        await page.evaluate(() => localStorage.removeItem('filler'));
        // Damaged storage is dropped, not fatal.
        await page.evaluate(() => localStorage.setItem('bcd58.calculator', '{"variables":[["ok","00"],[1,2],["q"]],"ans":"zz","history":"x","entries":[{"expression":"1","value":"12"}]}'));
        await load();
        assert.equal(await page.evaluate(() => document.querySelectorAll('#results li').length), 0);
        await enter('ans');
        assert.equal((await newest()).plain, '0');
    });

    test('copy: the clipboard gets the text; without the clipboard API the selection is copied', async () => {
        await enter('Sqrt(2)');
        const sci = bcd.evaluate('Sqrt(2)').toString();
        await page.click('#results li:first-child .value-row:first-child button.copy');
        await page.waitForFunction(() => document.querySelector('#results li .copy').textContent === 'Copied');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), sci);
        await page.click('#results li:first-child .value-row:nth-child(2) button.copy');
        await page.waitForFunction(() => document.querySelectorAll('#results li:first-child .copy')[1].textContent === 'Copied');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), bcd.evaluate('Sqrt(2)').toPlain());

        // The fallback: no navigator.clipboard; the copied text is the selection that
        // execCommand('copy') finds, and the focus comes back to the button.
        await page.evaluate(() => {
            Object.defineProperty(navigator, 'clipboard', { value: undefined });
            document.execCommand = (command) => {
                const area = document.activeElement;
                window.copied = [command, area.value.slice(area.selectionStart, area.selectionEnd)];
                return true;
            };
        });
        await page.focus('#results li:first-child .value-row:first-child button.copy');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => window.copied !== undefined);
        assert.deepEqual(await page.evaluate(() => window.copied), ['copy', sci]);
        assert.equal(await page.evaluate(() => document.activeElement.className), 'copy');
        assert.equal(await page.evaluate(() => document.querySelectorAll('textarea').length), 0);
    });

    test('Edit recalls an entry, Clear results keeps the variables, a variable inserts its name', async () => {
        await enter('w = 4');
        await enter('1 +* 2');
        await page.click('#results li:nth-child(2) button.edit');
        assert.deepEqual(await field(), { value: 'w = 4', start: 5, end: 5 });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'expression');
        await page.$eval('#expression', (input) => { input.value = '3*'; input.setSelectionRange(2, 2); });
        await page.click('#variables button[title="Insert w"]');
        assert.deepEqual(await field(), { value: '3*w', start: 3, end: 3 });
        await page.keyboard.press('Enter');
        assert.equal((await newest()).plain, '12');
        await page.click('#clear');
        assert.equal(await page.$$eval('#results li', (items) => items.length), 0);
        assert.equal(await page.$eval('#empty', (note) => note.hidden), false);
        await load();
        assert.equal(await page.$$eval('#results li', (items) => items.length), 0, 'cleared for good');
        await enter('w + ans');
        assert.equal((await newest()).plain, '16');
    });

    test('opened as a file, the page says to serve the folder', async () => {
        const other = await browser.newPage();
        try {
            await other.goto(new URL('../index.html', import.meta.url).href, { waitUntil: 'load' });
            assert.match(await other.$eval('#status', (s) => s.textContent), /^Opened as a file.*python3 -m http\.server/);
            assert.equal(await other.$eval('#expression', (input) => input.disabled), true);
        } finally {
            await other.close();
        }
    });

    test('labels and names: every control has an accessible name; the page follows the scheme; screenshots', async () => {
        await page.evaluate(() => localStorage.clear());
        await load();
        for (const line of ['Sqrt(2)*Pi^2', 'r = 1.5', 'Gamma(r)', '2 +* 3', 'Sqrt(-1)', 'ATan2(1, 1)*4']) await enter(line);
        await page.$eval('#expression', (input) => { input.value = ''; });
        await page.keyboard.type('Sin(Pi/6)');
        const unnamed = await page.evaluate(() => [...document.querySelectorAll('button, input')]
            .filter((c) => !(c.labels?.length || c.getAttribute('aria-label') || c.textContent.trim()))
            .map((c) => c.outerHTML));
        assert.deepEqual(unnamed, []);
        const dir = process.env.WEB_SCREENSHOTS ? resolve(process.env.WEB_SCREENSHOTS) : mkdtempSync(join(tmpdir(), 'bcd58-shots-'));
        mkdirSync(dir, { recursive: true });
        const backgrounds = [];
        for (const scheme of ['light', 'dark']) {
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            backgrounds.push(await page.evaluate(() => getComputedStyle(document.body).backgroundColor));
            const path = join(dir, `web-${scheme}.png`);
            await page.screenshot({ path });
            assert.ok(statSync(path).size > 10000, `${path} holds a picture`);
        }
        assert.deepEqual(backgrounds, ['rgb(246, 247, 249)', 'rgb(17, 19, 23)']);
        if (!process.env.WEB_SCREENSHOTS) rmSync(dir, { recursive: true, force: true });
        assert.deepEqual(problems, [], 'the page reported no error and loaded every file');
    });
});
