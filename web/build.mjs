// Lays out the served folder of the page: the package's ES module and WebAssembly from js/dist
// in lib/, and lib/help.json with the calculator's help line of every function and constant,
// read from frontend/help.cpp so that the page says what the console programs say.
// Run by `make web` after the package is built.
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';

const top = new URL('../', import.meta.url);
const lib = new URL('lib/', import.meta.url);
mkdirSync(lib, { recursive: true });
for (const name of ['bcd58.js', 'bcd58.wasm']) {
    copyFileSync(new URL(`js/dist/${name}`, top), new URL(name, lib));
}

// The entries {"Name", "Name(x)", "contract"} of the function table, and {"Pi", "Pi  text"}
// of the other topics; string literals may be split over lines.
const source = readFileSync(new URL('frontend/help.cpp', top), 'utf8');
const literal = '"((?:[^"\\\\]|\\\\.)*)"';
const help = {};
for (const m of source.matchAll(new RegExp(`\\{${literal},\\s*${literal},\\s*${literal}\\}`, 'g'))) {
    help[m[1]] = { call: m[2], text: m[3] };
}
for (const name of ['Pi', 'Log2', 'ans']) {
    const m = new RegExp(`\\{"${name}",\\s*${literal}\\}`).exec(source);
    if (m) help[name] = { call: name, text: m[1].slice(name.length).trim() };
}
if (Object.keys(help).length !== 39) {
    throw new Error(`web/build.mjs: ${Object.keys(help).length} help lines in frontend/help.cpp, 39 expected`);
}
writeFileSync(new URL('help.json', lib), `${JSON.stringify(help, null, 1)}\n`);
console.log(`web/lib: bcd58.js, bcd58.wasm, help.json (${Object.keys(help).length} names)`);
