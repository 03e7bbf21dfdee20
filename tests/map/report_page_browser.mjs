// report_page_browser.mjs: rokamap's report page in a real headless browser. Writes the page and
// the CSV tables of one project in one run, opens the page from file:// with every other request
// blocked, and checks what the page plots against the tables: the heat map's values, each query
// line (its stresses, factor and displacements) and its summary, the boundary's values; then
// switches the quantity, hovers a point and checks a screenshot of the map is a picture. With
// --hostile the project's title, opening name and units are markup, which must show as text and
// run nothing; with --axis-stress a gravitational project's field gains k_ratio_z, so that its
// criterion takes the stress along the axis and the lines' charts draw sigma_zz.
//
// node report_page_browser.mjs ROKAMAP PROJECT [--hostile | --axis-stress] [--grid N]
// Exit 77 (a skipped test) when there is no browser, unless ROKAMAP_REQUIRE_BROWSER is set.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const [rokamapArgument, project, ...options] = process.argv.slice(2);
const mode = ["--hostile", "--axis-stress"].find((m) => options.includes(m)) ?? "";
const gridAt = options.indexOf("--grid");
const gridArguments = gridAt >= 0 ? ["--grid", options[gridAt + 1]] : [];
const rokamap = path.resolve(rokamapArgument);
const browserPath = process.env.ROKAMAP_TEST_BROWSER || "/usr/bin/chromium";
if (!fs.existsSync(browserPath)) {
  // CI sets ROKAMAP_REQUIRE_BROWSER: there the browser is installed, and its lack a fault.
  console.log(`${process.env.ROKAMAP_REQUIRE_BROWSER ? "FAIL" : "skipped"}: no headless browser at ` +
    `${browserPath} (apt-get install chromium)`);
  process.exit(process.env.ROKAMAP_REQUIRE_BROWSER ? 1 : 77);
}
const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, "../../web/report/package.json"));
const { chromium } = require("playwright-core");

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

// A table's rows as objects of their columns' texts, those `keep` takes of a line's start (no field
// of ours holds a quoted comma but the boundary's opening names, which the checks do not read).
// Read line by line from the bytes: a 1,000 x 1,000 map's CSV is 200 MB.
function readCsv(file, keep = () => true) {
  const bytes = fs.readFileSync(file);
  let start = bytes.indexOf(10) + 1;
  const names = bytes.toString("utf8", 0, start - 1).split(",");
  const rows = [];
  while (start < bytes.length) {
    let end = bytes.indexOf(10, start);
    if (end < 0) end = bytes.length;
    const line = bytes.toString("utf8", start, end);
    start = end + 1;
    if (!keep(line)) continue;
    const fields = line.split(",");
    rows.push(Object.fromEntries(names.map((name, k) => [name, fields[k]])));
  }
  return rows;
}

// Equal as the page's 32-bit reals hold the tables' 64-bit ones.
function closeAsFloat32(page, table) {
  return Math.abs(page - table) <= 1e-6 * Math.max(Math.abs(table), 1e-30) || Math.fround(table) === page;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "report-page-"));
let model = path.resolve(project);
const hostile = {
  title: "</script><img src=x onerror=alert(1)> & <script>alert(2)</script>",
  opening: "<script>alert(1)</script>",
  length: "<b>m</b>",
};
if (mode === "--hostile") {
  // The project beside its drawings, with markup for its title, first opening's name and unit.
  const text = fs.readFileSync(model, "utf8")
    .replace(/^title = .*$/m, `title = ${JSON.stringify(hostile.title)}`)
    .replace(/^name = .*$/m, `name = ${JSON.stringify(hostile.opening)}`)
    .replace(/length = "m"/, `length = ${JSON.stringify(hostile.length)}`);
  model = path.join(work, "hostile.toml");
  fs.writeFileSync(model, text);
} else if (mode === "--axis-stress") {
  const text = fs.readFileSync(model, "utf8").replace(/^k_ratio = .*$/m, (line) => `${line}\nk_ratio_z = 0.7`);
  check(text.includes("k_ratio_z"), `${project} has no k_ratio to set the stress along the axis beside`);
  model = path.join(work, "axis-stress.toml");
  fs.writeFileSync(model, text);
}
const name = path.parse(model).name;
execFileSync(rokamap, [model, "-f", "html,csv", "--quiet", ...gridArguments], { cwd: work, stdio: "inherit" });
const pagePath = path.join(work, `${name}.report.html`);
const pageBytes = fs.statSync(pagePath).size;

const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  const blocked = [];
  await context.route("**/*", (route) => {
    const url = route.request().url();
    if (url.startsWith("file:")) return route.continue();
    blocked.push(url);
    return route.abort();
  });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  const dialogs = [];
  page.on("dialog", (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss();
  });

  const opened = Date.now();
  await page.goto("file://" + pagePath);
  // A page whose script broke never sets its face: say so rather than time out.
  await page.waitForFunction(() => window.rokamapReport !== undefined, null, { timeout: 15000 })
    .catch(() => { throw new Error(`the page never drew: ${errors.join("; ")}`); });
  await page.evaluate(() => window.rokamapReport.ready);
  const openSeconds = (Date.now() - opened) / 1000;

  // The heat map's values at every point against the map's CSV: the same points, the same values.
  const compareMap = async (column) => {
    const map = await page.evaluate(() => {
      const trace = window.rokamapReport.map.data[0];
      return { x: trace.x, y: trace.y, z: trace.z };
    });
    const onPage = new Set(map.x.map(String));
    const columnsOnPage = new Set(map.y.map(String));
    // The CSV's rows at the page's points: its x and y read as the page's reals.
    const place = (line) => line.split(",", 2).map(Number);
    const rows = readCsv(path.join(work, `${name}.map.csv`), (line) => {
      const [x, y] = place(line);
      return onPage.has(String(x)) && columnsOnPage.has(String(y));
    });
    const byPlace = new Map(rows.map((row) => [`${Number(row.x)},${Number(row.y)}`, row]));
    let compared = 0, wrong = 0, missing = 0;
    for (let r = 0; r < map.y.length; ++r) {
      for (let c = 0; c < map.x.length; ++c) {
        const row = byPlace.get(`${map.x[c]},${map.y[r]}`);
        const value = map.z[r][c];
        if (!row) {
          if (value !== null) ++missing;
          continue;
        }
        ++compared;
        if (value === null || !closeAsFloat32(value, Number(row[column]))) ++wrong;
      }
    }
    check(compared > 0.2 * map.x.length * map.y.length, `${column}: only ${compared} map points found in the CSV`);
    check(wrong === 0, `${column}: ${wrong} of ${compared} heat map values differ from the CSV`);
    check(missing === 0, `${column}: ${missing} heat map values where the CSV has no rock point`);
    return compared;
  };
  const data = await page.evaluate(() => window.rokamapReport.data);
  const first = data.quantity === "strength" ? "strength_factor" : data.quantity;
  const comparedPoints = await compareMap(first);
  check(pageBytes <= 5e6, `the page takes ${pageBytes} bytes, beyond 5 MB`);
  const thinned = await page.evaluate(() => document.querySelector("#map-thinned")?.textContent ?? "");
  if (data.grid.stride > 1) {
    check(thinned.includes(`${data.grid.full_columns} × ${data.grid.full_rows}`) && thinned.includes("CSV holds every point"),
      `a thinned grid's page says: ${JSON.stringify(thinned)}`);
  } else {
    check(thinned === "", `a whole grid's page says it is thinned: ${thinned}`);
  }
  const notes = await page.evaluate(() => [...document.querySelectorAll(".thinned")].map((p) => p.textContent));
  check((data.boundary_stride > 1) === notes.some((t) => t.includes(`boundary's ${data.boundary_elements} elements`)),
    `the boundary shown every ${data.boundary_stride}th, the page says: ${notes}`);
  if (gridAt >= 0) {
    check(data.grid.full_columns === Number(options[gridAt + 1]) && data.grid.stride > 1,
      `--grid ${options[gridAt + 1]}: the page holds ${data.grid.full_columns} columns, every ${data.grid.stride}th`);
  }

  // Each query line's chart and summary row against its tables.
  const summary = data.lines.length > 0 ? readCsv(path.join(work, `${name}.query-summary.csv`)) : [];
  const summaryTexts = await page.evaluate(() =>
    [...document.querySelectorAll("table.summary")].map((t) => [...t.rows[1].cells].map((c) => c.textContent)));
  const charts = await page.evaluate(() =>
    window.rokamapReport.lineCharts.map((div) => div.data.map((t) => ({ name: t.name, x: t.x, y: t.y, yaxis: t.yaxis }))));
  const lineNotes = await page.evaluate(() => [...document.querySelectorAll(".line-note")].map((p) => p.textContent));
  // Under each line's chart the note of the displacements' datum, where the model has a ground.
  check(lineNotes.length === (data.displacement_note ? data.lines.length : 0) &&
    lineNotes.every((text) => text === data.displacement_note),
    `notes under the lines' charts: ${JSON.stringify(lineNotes)}, the model's: ${JSON.stringify(data.displacement_note)}`);
  // The traces each chart must hold, with the table's column each plots.
  const traces = [["σ1", "sigma1"], ["σ3", "sigma3"], ["strength factor", "strength_factor"], ["ux", "ux"], ["uy", "uy"]];
  if (data.axis_stress) traces.push(["σzz", "sigma_zz"]);
  check(data.axis_stress === (mode === "--axis-stress"), `the page says the criterion takes sigma_zz: ${data.axis_stress}`);
  data.lines.forEach((line, n) => {
    const rows = readCsv(path.join(work, `${name}.query-${line.name}.csv`));
    // The table holds the line's rock points; the page every stride-th point, gaps where none.
    const byDistance = new Map(rows.map((row) => [Number(row.distance), row]));
    for (const [trace, column] of traces) {
      if (column === "strength_factor" && rows[0][column] === "") continue;
      const plotted = charts[n].find((t) => t.name === trace);
      check(plotted !== undefined, `line ${line.name}: no ${trace} trace`);
      if (!plotted) continue;
      const points = plotted.x.map((d, k) => [d, plotted.y[k]]).filter((p) => p[1] !== null);
      check(line.stride > 1 || points.length === rows.length,
        `line ${line.name} ${trace}: ${points.length} points against ${rows.length} rows`);
      let found = 0;
      for (const [d, v] of points) {
        const row = byDistance.get(d);
        if (!row) continue;
        ++found;
        check(closeAsFloat32(v, Number(row[column])), `line ${line.name} ${trace} at ${d}: page ${v}, table ${row[column]}`);
      }
      check(found === points.length, `line ${line.name} ${trace}: ${points.length - found} plotted points not in its table`);
    }
    // The displacements on their own plot, under the stresses'.
    const axisOf = (trace) => charts[n].find((t) => t.name === trace)?.yaxis;
    check(axisOf("ux") === axisOf("uy") && ![undefined, "y"].includes(axisOf("ux")),
      `line ${line.name}: ux on ${axisOf("ux")}, uy on ${axisOf("uy")}, the stresses on y`);
    const shown = summaryTexts[n];
    const table = summary.find((row) => row.line === line.name);
    check(table !== undefined, `no summary row of line ${line.name}`);
    if (table) {
      shown.forEach((text, c) => {
        const column = data.summary_columns[c];
        const expected = table[column];
        check(c === 0 ? text === expected : (expected === "" ? text === "" : closeAsFloat32(Number(text), Number(expected))),
          `summary ${line.name} ${column}: page ${text}, table ${expected}`);
      });
    }
  });

  // The boundary's charts against the boundary table, opening by opening in the table's order.
  const boundaryRows = readCsv(path.join(work, `${name}.boundary.csv`));
  const boundary = await page.evaluate(() =>
    window.rokamapReport.boundaryCharts.map((div) => ({ x: div.data[0].x, y: div.data[0].y })));
  const plottedElements = boundary.reduce((sum, chart) => sum + chart.x.length, 0);
  check(data.boundary_stride > 1 || plottedElements === boundaryRows.length,
    `boundary: ${plottedElements} elements plotted, ${boundaryRows.length} in the table`);
  check(data.boundary_elements === boundaryRows.length, `boundary: the page counts ${data.boundary_elements} elements`);
  boundary.forEach((chart, n) => {
    const opening = data.openings[n];
    chart.x.forEach((d, k) => {
      // The table's rows are the elements in order, numbered from 1.
      const row = boundaryRows[opening.element[k] - 1];
      check(row && Number(row.element) === opening.element[k] && d === Number(row.distance_along) &&
        closeAsFloat32(chart.y[k], Number(row.sigma1)),
        `boundary element ${opening.element[k]}: page (${d}, ${chart.y[k]}), table (${row && row.distance_along}, ${row && row.sigma1})`);
    });
  });

  // Hovering a grid point fills the point's table: x, y and every column (the probes near the
  // corners lie in the rock, away from the openings' dots).
  await page.evaluate(() => document.getElementById("map").scrollIntoView());
  const box = await page.locator("#map .nsewdrag").first().boundingBox();
  let hovered = 0;
  for (const [fx, fy] of [[0.05, 0.05], [0.95, 0.95], [0.05, 0.95], [0.95, 0.05], [0.5, 0.05]]) {
    await page.mouse.move(box.x + fx * box.width, box.y + fy * box.height);
    await page.waitForTimeout(100);
    const shown = await page.evaluate(() => ({
      caption: document.querySelector(".point caption")?.textContent ?? "",
      rows: document.querySelectorAll(".point tr").length,
    }));
    hovered = shown.rows;
    if (shown.caption === "Grid point") break;
  }
  // x, y, the real columns, failure (with a strength) and near_boundary: every column of the CSV.
  const csvColumns = fs.readFileSync(path.join(work, `${name}.map.csv`), "utf8").slice(0, 400).split("\n")[0].split(",");
  const expectedRows = data.columns.includes("strength_factor") ? csvColumns.length : csvColumns.length - 1;
  check(hovered === expectedRows, `hover shows ${hovered} rows, not the ${expectedRows} columns of the CSV`);

  // The switch redraws the heat map with another quantity's values.
  const other = data.quantities.find((q) => q.name !== data.quantity);
  await page.click(`#show-${other.name}`);
  await page.evaluate(() => window.rokamapReport.ready);
  await page.waitForFunction((q) => window.rokamapReport.shown() === q, other.name);
  await compareMap(other.column);

  // A screenshot of the map is a picture: many colours, not one flat fill.
  const shot = await page.locator("#map").screenshot();
  fs.writeFileSync(path.join(work, `${name}.map-screenshot.png`), shot);
  const colours = await page.evaluate(async (png) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    let white = 0;
    for (let k = 0; k < pixels.length; k += 4) {
      seen.add((pixels[k] << 16) | (pixels[k + 1] << 8) | pixels[k + 2]);
      if (pixels[k] > 245 && pixels[k + 1] > 245 && pixels[k + 2] > 245) ++white;
    }
    return { distinct: seen.size, whiteShare: white / (pixels.length / 4) };
  }, shot.toString("base64"));
  check(colours.distinct > 20 && colours.whiteShare < 0.8,
    `the map's screenshot looks blank: ${colours.distinct} colours, ${Math.round(colours.whiteShare * 100)} % white`);

  if (mode === "--hostile") {
    const shown = await page.evaluate(() => ({
      h1: document.querySelector("h1").textContent,
      title: document.title,
      headings: [...document.querySelectorAll("h3")].map((h) => h.textContent),
      images: document.querySelectorAll("img").length,
      scripts: document.querySelectorAll("script").length,
      axis: [...document.querySelectorAll("#map .xtitle")].map((t) => t.textContent),
    }));
    check(shown.h1 === hostile.title, `the title shows as ${JSON.stringify(shown.h1)}`);
    check(shown.title.startsWith(hostile.title), `the page's name is ${JSON.stringify(shown.title)}`);
    check(shown.headings.includes(hostile.opening), `no heading reads ${hostile.opening}: ${shown.headings}`);
    check(shown.axis.some((t) => t.includes(hostile.length)), `the x axis reads ${shown.axis}, not the unit ${hostile.length}`);
    check(shown.images === 0, `${shown.images} img elements on the page`);
    check(shown.scripts === 3, `${shown.scripts} script elements, not the page's three`);
  }
  check(dialogs.length === 0, `dialogs opened: ${dialogs}`);
  check(errors.length === 0, `console errors: ${errors.join("; ")}`);
  check(blocked.length === 0, `requests beyond the file: ${blocked.join(", ")}`);
  console.log(`${name}: page ${(pageBytes / 1e6).toFixed(2)} MB, opened and drawn in ${openSeconds.toFixed(2)} s; ` +
    `${comparedPoints} map points, ${data.lines.length} query lines, ${plottedElements} of ${boundaryRows.length} boundary elements checked; ` +
    `screenshot ${path.join(work, name + ".map-screenshot.png")}`);
  // A generous bound, far from a flaky one: the page is meant to open in 2 s.
  check(openSeconds < 20, `the page took ${openSeconds} s to open`);
} finally {
  await browser.close();
}
if (failures.length > 0) {
  for (const failure of failures) console.error("FAIL: " + failure);
  process.exit(1);
}
if (!process.env.ROKAMAP_KEEP_PAGE) fs.rmSync(work, { recursive: true, force: true });
