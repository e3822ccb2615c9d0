// The tablet's page, written out with the presenter's own texts. Plain HTML, CSS and a
// small script: the page shows what mab says is current and sends the marks of each
// screen; mab alone judges them.
#include "presenter/tablet_page.h"

#include <utility>

#include "common/cp866.h"
#include "presenter/texts.h"

namespace {

// Assembles complete HTML pages as strings: template text holds marks such as {{NEXT}}, and each
// is replaced by a text converted from CP866 to UTF-8 and escaped. The head ends inside an open
// style element, so what follows it must be more CSS or the closing tag. The test page continues
// with CSS, body and script, while the message page closes the element at once. In the browser the
// script asks for the current state, draws it, posts the marks and takes the next view from the
// answer. Nothing is kept here between calls.
constexpr std::string_view PageHead = R"(<!DOCTYPE html>
<html lang="ru"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, user-scalable=no">
<meta name="referrer" content="no-referrer">
<title>{{TITLE}}</title>
<style>
html, body { margin: 0; height: 100%; background: #000; color: #000;
  font-family: "DejaVu Sans", sans-serif; -webkit-user-select: none; user-select: none;
  touch-action: manipulation; }
body { display: grid; grid-template-rows: 1fr auto; height: 100vh; height: 100dvh; }
.message { background: #fff; font-size: 5vmin; padding: 6vmin; display: flex;
  align-items: center; justify-content: center; text-align: center; }
)";

// The script's show() skips a state with the same round and series, so a rejection sets view to
// null to have the series built again. While busy is set, taps are ignored and no poll starts, so
// the marks stay as sent. Each tap steps a mark 0, 1, 2, 0 and saves a draft under a key such as
// "marks:comparative:3"; after a reload a draft of the right length wins over the marks in the
// state. A failed post is repeated with the same body after 2 seconds, so the receiver must cope
// with getting a series twice.
constexpr std::string_view TestStyle = R"(
#series { display: grid; gap: 0.8vmin; padding: 0.8vmin; min-height: 0;
  grid-template-columns: repeat(4, 1fr); grid-template-rows: repeat(2, 1fr); }
#series[data-round="comparative"] { grid-template-rows: 1fr; }
@media (orientation: portrait) {
  #series[data-round="comparative"] { grid-template-columns: repeat(2, 1fr);
    grid-template-rows: repeat(2, 1fr); }
}
.portrait { position: relative; background: #fff; border: 0.8vmin solid #fff; padding: 0;
  margin: 0; min-width: 0; min-height: 0; cursor: pointer; }
.portrait img { width: 100%; height: 100%; object-fit: contain; display: block;
  image-rendering: pixelated; pointer-events: none; }
.portrait[data-mark="1"] { border-color: #0a0; }
.portrait[data-mark="2"] { border-color: #a00; }
.label { position: absolute; right: 0.6vmin; bottom: 0.6vmin; background: #ff5;
  color: #000; font: bold 4.5vmin "DejaVu Sans Mono", monospace; padding: 0.3vmin 1vmin;
  white-space: pre; border: 0.3vmin solid #000; }
#bar { background: #fff; display: flex; align-items: center; gap: 2vmin;
  padding: 1.2vmin 2vmin; }
#instruction { flex: 1; font-size: 3.2vmin; line-height: 1.25; }
#next { font: bold 5vmin "DejaVu Sans", sans-serif; background: #ff5; color: #000;
  border: 0.5vmin solid #000; border-radius: 1.5vmin; padding: 1.5vmin 4vmin; }
#next:disabled { opacity: 0.5; }
#reminder { position: fixed; inset: 0; background: #000; display: none;
  flex-direction: column; align-items: center; justify-content: center; gap: 4vmin;
  font-weight: bold; text-align: center; }
#reminder.shown { display: flex; }
#reminder .first { color: #f55; font-size: 9vmin; }
#reminder .second { color: #55f; font-size: 7vmin; }
#notice { position: fixed; left: 0; right: 0; top: 0; background: #a00; color: #fff;
  font-size: 4vmin; text-align: center; padding: 1.5vmin; display: none; }
#notice.shown { display: block; }
#finished { display: none; grid-row: 1 / 3; }
body.finished #finished { display: flex; }
body.finished #series, body.finished #bar { display: none; }
</style></head><body>
<div id="series"></div>
<div id="bar"><div id="instruction">{{INSTRUCTION}}</div>
<button id="next" type="button">{{NEXT}}</button></div>
<div id="reminder"><div class="first">{{REMINDER1}}</div><div class="second">{{REMINDER2}}</div></div>
<div id="notice">{{RECONNECTING}}</div>
<div id="finished" class="message">{{FINISHED}}</div>
<script>
"use strict";
const labels = ["{{LABEL0}}", "{{LABEL1}}", "{{LABEL2}}"];
const ReminderMs = 4000, PollMs = 5000, RetryMs = 2000;
const grid = document.getElementById("series");
const next = document.getElementById("next");
const notice = document.getElementById("notice");
let view = null, marks = [], busy = false;

function draftKey(v) { return "marks:" + v.round + ":" + v.series; }
function saveDraft() { sessionStorage.setItem(draftKey(view), marks.join("")); }
function dropDraft(v) { sessionStorage.removeItem(draftKey(v)); }
function connected(ok) { notice.classList.toggle("shown", !ok); }

async function ask(path, body) {
  const options = { cache: "no-store", credentials: "same-origin" };
  if (body) {
    options.method = "POST";
    options.body = new URLSearchParams(body);
  }
  const response = await fetch(path, options);
  if (!response.ok) throw new Error("refused");
  return response.json();
}

// Asks until mab answers: a lost connection is waited out.
async function askUntilAnswered(path, body) {
  for (;;) {
    try {
      const answer = await ask(path, body);
      connected(true);
      return answer;
    } catch (e) {
      connected(false);
      await new Promise(resolve => setTimeout(resolve, RetryMs));
    }
  }
}

function drawLabel(k) {
  const cell = grid.children[k];
  cell.dataset.mark = String(marks[k]);
  cell.querySelector(".label").textContent = labels[marks[k]];
}

function show(state) {
  if (state.state !== "series") {
    document.body.classList.add("finished");
    view = null;
    return;
  }
  if (view && view.round === state.round && view.series === state.series) return;
  view = state;
  const draft = sessionStorage.getItem(draftKey(state));
  const kept = draft && draft.length === state.portraits.length ? draft : state.marks;
  marks = Array.from(kept, Number);
  grid.replaceChildren();
  grid.dataset.loaded = "";
  grid.dataset.round = state.round;
  grid.dataset.series = String(state.series);
  const pictures = [];
  state.portraits.forEach((portrait, k) => {
    const cell = document.createElement("button");
    cell.type = "button";
    cell.className = "portrait";
    cell.dataset.position = String(k);
    const picture = document.createElement("img");
    picture.alt = "";
    picture.src = "portrait/" + portrait + ".png";
    pictures.push(picture.decode());
    const label = document.createElement("span");
    label.className = "label";
    cell.append(picture, label);
    cell.addEventListener("click", () => tap(k));
    grid.append(cell);
    drawLabel(k);
  });
  // Marked once every picture of this screen is ready to be painted.
  const shown = view;
  Promise.all(pictures).then(() => requestAnimationFrame(() => {
    if (view === shown) grid.dataset.loaded = "1";
  }), () => {});
}

function tap(k) {
  if (busy || !view) return;
  marks[k] = (marks[k] + 1) % 3;
  saveDraft();
  drawLabel(k);
}

async function sendSeries() {
  if (busy || !view) return;
  busy = true;
  next.disabled = true;
  const sent = view;
  const answer = await askUntilAnswered("series",
      { round: sent.round, series: String(sent.series), marks: marks.join("") });
  if (answer.answer === "rejected") {
    const reminder = document.getElementById("reminder");
    reminder.classList.add("shown");
    await new Promise(resolve => setTimeout(resolve, ReminderMs));
    reminder.classList.remove("shown");
    // The main round keeps the marks for another try; the comparative round starts afresh.
    if (sent.round === "comparative") dropDraft(sent);
    view = null;
  } else {
    dropDraft(sent);
  }
  busy = false;
  next.disabled = false;
  show(answer.view);
}

next.addEventListener("click", sendSeries);
askUntilAnswered("state").then(show);
// Keeps mab told that the tablet is there, and picks up what a lost answer left behind.
setInterval(() => {
  if (busy) return;
  ask("state").then(state => { connected(true); if (!busy) show(state); },
                    () => connected(false));
}, PollMs);
</script>
</body></html>
)";

// Escapes after the conversion, byte by byte. This works because every byte of a non-ASCII
// character in UTF-8 is 0x80 or above and cannot be taken for one of the four characters handled.
// The single quote passes unchanged, so the result must not go into an attribute quoted with one.
std::string HtmlText(std::string_view cp866) {
    std::string out;
    for (char c : Cp866ToUtf8(cp866)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // With the double quote replaced, a text cannot end a double-quoted attribute or script
        // string it is put into.
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Replaces every occurrence of the mark. A name the page does not hold changes nothing, and an
// empty text just removes the mark. The text goes in as given, so it has to be escaped beforehand.
void Fill(std::string& page, std::string_view name, const std::string& text) {
    const std::string mark = "{{" + std::string(name) + "}}";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at)) {
        page.replace(at, mark.size(), text);
        // Steps over the inserted text, so a text holding its own mark is not filled again without
        // end. With the mark at 100 and a text of 10 bytes, the search goes on at 110.
        at += text.size();
    }
}

} // namespace

std::string TabletTestPage() {
    std::string page = std::string(PageHead) + std::string(TestStyle);
    // Each name must match a mark in the template, or that mark stays visible on the page. The
    // LABEL numbers follow the PortraitMark values, since the script picks a label by the mark's
    // number. Labels land in script strings, where the browser decodes no entities, so they must
    // hold none of the escaped characters and no backslash.
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"TITLE", TabletTitle},       {"INSTRUCTION", TabletInstruction},
        {"NEXT", NextButtonLabel},    {"REMINDER1", ErrorLine1},
        {"REMINDER2", ErrorLine2},    {"RECONNECTING", TabletReconnecting},
        {"FINISHED", TabletFinished}, {"LABEL0", LabelNone},
        {"LABEL1", LabelLiked},       {"LABEL2", LabelDisliked},
    };
    // Only the texts are escaped, before they go in; escaping the filled page would break its own
    // markup. A later round of this loop also searches texts filled earlier, so none of them may
    // contain another name's mark.
    for (const auto& [name, text] : texts)
        Fill(page, name, HtmlText(text));
    return page;
}

std::string TabletMessagePage(std::string_view cp866) {
    // The head lays the body out as a grid of two rows, and the message spans both to fill the
    // window.
    std::string page = std::string(PageHead) +
                       "</style></head><body><div class=\"message\" style=\"grid-row: 1 / 3\">" +
                       "{{TEXT}}</div></body></html>\n";
    // The title goes in before the caller's text, so a piece such as "{{TITLE}}" in that text is
    // shown as it stands.
    Fill(page, "TITLE", HtmlText(TabletTitle));
    Fill(page, "TEXT", HtmlText(cp866));
    return page;
}
