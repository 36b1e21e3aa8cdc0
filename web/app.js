// The calculator page: an expression line evaluated by the bcd58 package (lib/bcd58.js and
// lib/bcd58.wasm, laid out by `make web`), the list of results, the history on the arrow keys,
// the palette of functions and constants, and the variables. Variables, ans, the history and
// the results are kept in local storage and given back to the evaluator when the page loads.

const STORE = 'bcd58.calculator';
const MAX_ENTRIES = 100;
const MAX_HISTORY = 500;
// The longest line the calculator programs take; a longer one is refused, not cut.
const MAX_LINE = 65535;
// A decimal longer than this (1E+9999 has 10000 digits) is shown in a box that scrolls.
const LONG_PLAIN = 160;

// The palette's groups; a function of the evaluator that none of them names goes to "Other",
// and a name the evaluator does not have is left out, so the palette is always the table's.
const GROUPS = [
    ['Circular', ['Sin', 'Cos', 'Tan', 'Csc', 'Sec', 'Cot']],
    ['Inverse circular', ['ASin', 'ACos', 'ATan', 'ATan2', 'ACot', 'ACsc', 'ASec']],
    ['Hyperbolic', ['Sinh', 'Cosh', 'Tanh', 'Csch', 'Sech', 'Coth']],
    ['Inverse hyperbolic', ['ASinh', 'ACosh', 'ATanh', 'ACsch', 'ASech', 'ACoth']],
    ['Roots, powers, logarithms', ['Sqrt', 'Hypot', 'Exp', 'Log']],
    ['Signs and parts', ['Abs', 'Chs', 'Neg', 'Int', 'Frac']],
    ['Gamma', ['Gamma', 'Fact']],
];

const $ = (id) => document.getElementById(id);
const form = $('entry');
const input = $('expression');
const evaluateButton = $('evaluate');
const status = $('status');
const resultList = $('results');
const emptyNote = $('empty');
const palette = $('palette');
const variableList = $('variables');
const noVariables = $('no-variables');

function element(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
    node.append(...children);
    return node;
}

let bcd;
try {
    bcd = await import('./lib/bcd58.js');
} catch (error) {
    status.textContent = `The calculator did not load (${error.message}). ` +
        'Build it with make web and serve this folder over HTTP, for example with python3 -m http.server.';
    status.classList.add('failure');
    throw error;
}

const help = await fetch(new URL('./lib/help.json', import.meta.url))
    .then((response) => (response.ok ? response.json() : {}))
    .catch(() => ({}));

// ---- Values as stored: the 32-byte record in hex, which keeps every digit and the flags ----

function toHex(value) {
    return Array.from(value.toBytes(), (b) => b.toString(16).padStart(2, '0')).join('');
}

function fromHex(hex) {
    if (typeof hex !== 'string' || !/^[0-9a-f]{64}$/.test(hex)) throw new TypeError('not a stored record');
    const bytes = new Uint8Array(32);
    for (let i = 0; i < 32; i++) bytes[i] = parseInt(hex.slice(2 * i, 2 * i + 2), 16);
    return new bcd.Decimal(bytes);
}

// ---- State ----

let history = [];     // the lines entered, oldest first
let historyPos = 0;   // history.length while the line is the user's own draft
let draft = '';
// {expression, value: hex} for a result, {expression, error: {message, column, start, end}}
// for a failure; oldest first.
let entries = [];

function validEntry(entry) {
    if (!entry || typeof entry.expression !== 'string') return false;
    if (typeof entry.value === 'string') return /^[0-9a-f]{64}$/.test(entry.value);
    const e = entry.error;
    return Boolean(e) && typeof e.message === 'string' && Number.isInteger(e.start) &&
        Number.isInteger(e.end) && Number.isInteger(e.column);
}

function restore() {
    let saved = null;
    try {
        saved = JSON.parse(localStorage.getItem(STORE) ?? 'null');
    } catch {
        saved = null;
    }
    if (!saved || typeof saved !== 'object') return;
    // Each value goes back through the package's own API; whatever does not read is dropped.
    if (Array.isArray(saved.variables)) {
        for (const item of saved.variables) {
            try {
                bcd.setVariable(item[0], fromHex(item[1]));
            } catch {
                // a damaged or foreign entry
            }
        }
    }
    try {
        if (saved.ans !== undefined) bcd.setAns(fromHex(saved.ans));
    } catch {
        // ans stays zero
    }
    if (Array.isArray(saved.history)) {
        history = saved.history.filter((line) => typeof line === 'string').slice(-MAX_HISTORY);
    }
    if (Array.isArray(saved.entries)) entries = saved.entries.filter(validEntry).slice(-MAX_ENTRIES);
}

function save() {
    const state = {
        variables: Object.entries(bcd.variables()).map(([name, value]) => [name, toHex(value)]),
        ans: toHex(bcd.ans()),
        history,
        entries,
    };
    // Storage full: the older half of the history and of the results goes, until the rest fits
    // (the variables and ans last of all); switched off, nothing is kept across a reload.
    for (;;) {
        try {
            localStorage.setItem(STORE, JSON.stringify(state));
            return;
        } catch {
            if (!state.history.length && !state.entries.length) return;
            state.history = state.history.slice(Math.ceil(state.history.length / 2));
            state.entries = state.entries.slice(Math.ceil(state.entries.length / 2));
        }
    }
}

// ---- Copying ----

async function copyText(text) {
    if (navigator.clipboard && window.isSecureContext) {
        try {
            await navigator.clipboard.writeText(text);
            return true;
        } catch {
            // refused (no permission, page not focused): try the selection below
        }
    }
    const focused = document.activeElement;
    const area = element('textarea', { readonly: '', 'aria-hidden': 'true', class: 'offscreen' });
    area.value = text;
    document.body.append(area);
    area.select();
    let copied = false;
    try {
        copied = document.execCommand('copy');
    } catch {
        copied = false;
    }
    area.remove();
    if (focused instanceof HTMLElement) focused.focus();
    return copied;
}

function copyButton(text, what) {
    const button = element('button', { type: 'button', class: 'copy', 'aria-label': `Copy ${what}` }, 'Copy');
    button.addEventListener('click', async () => {
        const copied = await copyText(text);
        button.textContent = copied ? 'Copied' : 'Not copied';
        status.textContent = copied ? `Copied ${what}.` : 'The browser did not allow copying.';
        setTimeout(() => { button.textContent = 'Copy'; }, 1500);
    });
    return button;
}

// ---- The list of results ----

// The text as shown in one line: a tab or another control character takes one column.
function shown(text) {
    return text.replace(/\t/g, ' ').replace(/[\u0000-\u001f\u007f]/g, '?');
}

// The line under text that marks [start, end): "^" under the first character of the token and
// "~" under the rest; a lone "^" one past the end for a failure at the end of the text.
function caretLine(text, start, end) {
    const before = [...text.slice(0, start)].length;
    const width = Math.max(1, [...text.slice(start, end)].length);
    return `${' '.repeat(before)}^${'~'.repeat(width - 1)}`;
}

function flagNote(value) {
    if (value.isError) return 'Domain error: the argument is outside the domain, or a zero divisor';
    if (value.isOverflow) return 'Overflow: a pole or a value beyond the largest, saturated';
    return '';
}

function editButton(expression) {
    const button = element('button', { type: 'button', class: 'quiet edit', 'aria-label': `Edit ${expression}` }, 'Edit');
    button.addEventListener('click', () => {
        input.value = expression;
        historyPos = history.length;
        input.focus();
        input.setSelectionRange(expression.length, expression.length);
    });
    return button;
}

function entryElement(entry) {
    const item = element('li', { class: 'entry' });
    if (entry.error) {
        const { message, column, start, end } = entry.error;
        item.classList.add('failed');
        item.append(
            element('div', { class: 'entry-head' },
                element('pre', { class: 'marked' },
                    element('code', { class: 'expr' }, shown(entry.expression)), '\n',
                    element('span', { class: 'caret', 'aria-hidden': 'true' }, caretLine(entry.expression, start, end))),
                editButton(entry.expression)),
            element('p', { class: 'message' }, element('strong', {}, message), ` at column ${column}`));
        return item;
    }
    const value = fromHex(entry.value);
    const sci = value.toString();
    const plain = value.toPlain();
    const plainBox = element('samp', { class: 'plain' }, plain);
    if (plain.length > LONG_PLAIN) {
        plainBox.classList.add('long');
        plainBox.setAttribute('tabindex', '0');
        plainBox.setAttribute('aria-label', `Decimal of ${plain.length} characters`);
    }
    item.append(
        element('div', { class: 'entry-head' },
            element('code', { class: 'expr' }, shown(entry.expression)), editButton(entry.expression)),
        element('dl', { class: 'values' },
            element('div', { class: 'value-row' },
                element('dt', {}, 'Result'),
                element('dd', {}, element('samp', { class: 'sci' }, sci), copyButton(sci, `the result of ${entry.expression}`))),
            element('div', { class: 'value-row' },
                element('dt', {}, 'Decimal'),
                element('dd', {}, plainBox, copyButton(plain, `the decimal of ${entry.expression}`)))));
    const note = flagNote(value);
    if (note) {
        item.classList.add('flagged');
        item.append(element('p', { class: 'flag' }, note));
    }
    return item;
}

function showEntries() {
    resultList.replaceChildren(...entries.map(entryElement).reverse());
    emptyNote.hidden = entries.length > 0;
}

function addEntry(entry) {
    entries.push(entry);
    if (entries.length > MAX_ENTRIES) {
        entries = entries.slice(-MAX_ENTRIES);
        resultList.lastElementChild?.remove();
    }
    resultList.prepend(entryElement(entry));
    emptyNote.hidden = true;
}

// ---- Variables ----

function shortValue(value) {
    const plain = value.toPlain();
    return plain.length <= 24 ? plain : value.toPrecision(16);
}

function showVariables() {
    const all = Object.entries(bcd.variables());
    const rows = all.map(([name, value]) => {
        const insert = element('button', { type: 'button', class: 'name', title: `Insert ${name}` }, name);
        insert.addEventListener('click', () => insertText(name));
        const note = value.isError ? ' (domain error)' : value.isOverflow ? ' (overflow)' : '';
        return element('div', { class: 'variable' },
            element('dt', {}, insert),
            element('dd', { title: value.toString() }, shortValue(value), note));
    });
    variableList.replaceChildren(...rows);
    noVariables.hidden = all.length > 0;
}

// ---- Inserting at the cursor ----

// A name goes in place of the selection; a function goes around it, with the cursor between
// the parentheses when nothing was selected.
function insertText(name, isFunction = false) {
    const start = input.selectionStart ?? input.value.length;
    const end = input.selectionEnd ?? start;
    const inner = input.value.slice(start, end);
    const text = isFunction ? `${name}(${inner})` : name;
    input.focus();
    input.setRangeText(text, start, end, 'end');
    if (isFunction && inner === '') {
        const cursor = start + name.length + 1;
        input.setSelectionRange(cursor, cursor);
    }
}

function paletteButton(name, isFunction) {
    const entry = help[name];
    const attributes = { type: 'button', tabindex: '-1', 'data-name': name };
    if (entry) attributes.title = `${entry.call}: ${entry.text}`;
    const button = element('button', attributes, name);
    button.addEventListener('click', () => insertText(name, isFunction));
    return button;
}

function buildPalette() {
    const names = bcd.functions.map((f) => f.name);
    const placed = new Set();
    const groups = [];
    for (const [title, members] of GROUPS) {
        const present = members.filter((name) => names.includes(name));
        present.forEach((name) => placed.add(name));
        groups.push([title, present, true]);
    }
    const other = names.filter((name) => !placed.has(name));
    if (other.length) groups.push(['Other', other, true]);
    groups.push(['Constants', [...bcd.builtins], false]);
    for (const [title, members, isFunction] of groups) {
        if (!members.length) continue;
        const id = `group-${title.toLowerCase().replace(/[^a-z]+/g, '-')}`;
        palette.append(element('div', { class: 'group', role: 'group', 'aria-labelledby': id },
            element('h3', { id }, title),
            element('div', { class: 'buttons' }, ...members.map((name) => paletteButton(name, isFunction)))));
    }
    palette.querySelector('button')?.setAttribute('tabindex', '0');
}

// The palette is one stop of the tab order; the arrow keys, Home and End move inside it.
palette.addEventListener('keydown', (event) => {
    const buttons = [...palette.querySelectorAll('button')];
    const at = buttons.indexOf(document.activeElement);
    if (at < 0) return;
    let to;
    switch (event.key) {
    case 'ArrowRight': case 'ArrowDown': to = (at + 1) % buttons.length; break;
    case 'ArrowLeft': case 'ArrowUp': to = (at - 1 + buttons.length) % buttons.length; break;
    case 'Home': to = 0; break;
    case 'End': to = buttons.length - 1; break;
    case 'Escape': event.preventDefault(); input.focus(); return;
    default: return;
    }
    event.preventDefault();
    buttons[at].setAttribute('tabindex', '-1');
    buttons[to].setAttribute('tabindex', '0');
    buttons[to].focus();
});
palette.addEventListener('focusin', (event) => {
    if (!(event.target instanceof HTMLButtonElement)) return;
    for (const button of palette.querySelectorAll('button[tabindex="0"]')) button.setAttribute('tabindex', '-1');
    event.target.setAttribute('tabindex', '0');
});

// ---- Evaluating and the history ----

function remember(line) {
    if (history[history.length - 1] !== line) history.push(line);
    if (history.length > MAX_HISTORY) history = history.slice(-MAX_HISTORY);
    historyPos = history.length;
    draft = '';
}

function run(text) {
    if (/^[ \t]*$/.test(text)) {
        status.textContent = 'Type an expression, for example Sqrt(2)*Pi^2.';
        return;
    }
    if (text.length > MAX_LINE) {
        status.textContent = `Line too long: ${text.length} characters, at most ${MAX_LINE}.`;
        return;
    }
    remember(text);
    let entry;
    try {
        entry = { expression: text, value: toHex(bcd.evaluate(text)) };
    } catch (error) {
        if (error instanceof bcd.EvalError) {
            entry = { expression: text, error: { message: error.message, column: error.column, start: error.start, end: error.end } };
        } else {
            throw error;
        }
    }
    addEntry(entry);
    showVariables();
    save();
    if (entry.error) {
        // The line stays for correcting, with the failing token selected.
        status.textContent = `${entry.error.message} at column ${entry.error.column}.`;
        input.setSelectionRange(entry.error.start, entry.error.end);
    } else {
        const value = fromHex(entry.value);
        status.textContent = `${text} gives ${shortValue(value)}${value.isError ? ', a domain error' : value.isOverflow ? ', an overflow' : ''}.`;
        input.value = '';
    }
}

form.addEventListener('submit', (event) => {
    event.preventDefault();
    run(input.value);
    input.focus();
});

function showLine(line) {
    input.value = line;
    input.setSelectionRange(line.length, line.length);
}

input.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.isComposing) return;
    if (event.key === 'ArrowUp') {
        event.preventDefault();
        if (historyPos === 0) return;
        if (historyPos === history.length) draft = input.value;
        historyPos -= 1;
        showLine(history[historyPos]);
    } else if (event.key === 'ArrowDown') {
        event.preventDefault();
        if (historyPos === history.length) return;
        historyPos += 1;
        showLine(historyPos === history.length ? draft : history[historyPos]);
    }
});

$('clear').addEventListener('click', () => {
    entries = [];
    showEntries();
    save();
    status.textContent = 'Results cleared; the variables and ans stay.';
    input.focus();
});

// ---- Start ----

restore();
historyPos = history.length;
buildPalette();
// On a narrow screen the palette starts folded, so that the results follow the line closely.
if (window.matchMedia('(max-width: 60rem)').matches) $('palette-box').open = false;
showEntries();
showVariables();
$('version').textContent = `bcd58 ${bcd.VERSION}.`;
input.disabled = false;
evaluateButton.disabled = false;
status.textContent = 'Ready.';
input.focus();
document.documentElement.dataset.ready = 'true';
