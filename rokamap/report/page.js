// page.js: the report page's script: reads the data block, builds the page as text nodes and draws
// the map, the query lines and the boundary through plotly.js. Every text of the model is set
// with textContent, or escaped for plotly's labels (plotlyText): never parsed as markup.
"use strict";

(function () {
  const data = JSON.parse(document.getElementById("report-data").textContent);
  const lengthUnit = data.units[0];
  const stressUnit = data.units[1];
  const config = { displaylogo: false, responsive: true, toImageButtonOptions: { format: "png", scale: 2 } };

  // plotly reads its labels as a little markup: the model's text goes in as entities.
  function plotlyText(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  function withUnit(text, unit) {
    return unit ? text + " (" + unit + ")" : text;
  }

  function element(tag, text, className) {
    const node = document.createElement(tag);
    if (text !== undefined) node.textContent = text;
    if (className) node.className = className;
    return node;
  }

  function list(texts, className) {
    const ul = element("ul", undefined, className);
    for (const text of texts) ul.appendChild(element("li", text));
    return ul;
  }

  // The shortest text of a value, as the tables write it; "" where there is none.
  function numberText(value) {
    if (value === null || value === undefined || Number.isNaN(value)) return "";
    return String(Number(value.toPrecision(7)));
  }

  // base64 of little-endian float32 or bytes.
  function bytesOf(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let k = 0; k < binary.length; ++k) bytes[k] = binary.charCodeAt(k);
    return bytes;
  }
  function floatsOf(text) {
    const bytes = bytesOf(text);
    const view = new DataView(bytes.buffer);
    const out = new Float32Array(bytes.length / 4);
    for (let k = 0; k < out.length; ++k) out[k] = view.getFloat32(4 * k, true);
    return out;
  }

  // The values of the boundary, the lines and the dots as arrays to plot: NaN as null, a gap.
  function plotted(text) {
    return Array.from(floatsOf(text), function (v) { return Number.isNaN(v) ? null : v; });
  }
  for (const part of data.openings.concat(data.lines)) {
    for (const name of Object.keys(part.values)) part.values[name] = plotted(part.values[name]);
  }
  for (const line of data.lines) line.sigma1_at_failure = plotted(line.sigma1_at_failure);
  for (const quantity of data.quantities) quantity.boundary = plotted(quantity.boundary);

  const grid = data.grid;
  const columns = grid.x.length;
  const rows = grid.y.length;
  const values = {};
  for (const name of data.columns) values[name] = floatsOf(grid.values[name]);
  const failure = bytesOf(grid.failure);
  const near = bytesOf(grid.near_boundary);

  // Rows of a grid column, NaN as null (no colour, a gap).
  function rowsOf(at) {
    const z = [];
    for (let r = 0; r < rows; ++r) {
      const row = new Array(columns);
      for (let c = 0; c < columns; ++c) {
        const v = at(r * columns + c);
        row[c] = Number.isNaN(v) ? null : v;
      }
      z.push(row);
    }
    return z;
  }

  // The band colours between the levels as a stepped colour scale.
  function colourScale(quantity) {
    const levels = quantity.levels;
    const low = levels[0], span = levels[levels.length - 1] - levels[0];
    const scale = [];
    quantity.colours.forEach(function (colour, band) {
      scale.push([(levels[band] - low) / span, colour]);
      scale.push([(levels[band + 1] - low) / span, colour]);
    });
    return scale;
  }

  // The window's extents: the map's axes hold them, whatever else is drawn beyond.
  const xRange = [grid.x[0], grid.x[grid.x.length - 1]];
  const yRange = [grid.y[0], grid.y[grid.y.length - 1]];

  // Every polyline of the outlines, one routine: closed ones (the openings) filled grey; the
  // ground surface a line with the open air above it filled grey, as the figure draws them.
  function outlineTraces(outlines) {
    const traces = [];
    for (const line of outlines) {
      const closed = line.closed;
      if (line.kind === "surface") {
        const top = Math.max(yRange[1], line.y[0]) + (yRange[1] - yRange[0]);
        traces.push({
          type: "scatter", mode: "lines", x: line.x.concat([line.x[line.x.length - 1], line.x[0]]),
          y: line.y.concat([top, top]), fill: "toself", fillcolor: "#d9d9d9", line: { width: 0 },
          hoverinfo: "skip", showlegend: false, name: "open air",
        });
      }
      traces.push({
        type: "scatter", mode: "lines", x: closed ? line.x.concat([line.x[0]]) : line.x,
        y: closed ? line.y.concat([line.y[0]]) : line.y, fill: closed ? "toself" : "none",
        fillcolor: "#d9d9d9", line: { color: "#222", width: 1.4 }, hoverinfo: "skip",
        showlegend: false, name: line.kind,
      });
    }
    return traces;
  }

  // Where a value lies among the levels, as a real: level i at i, straight between levels and
  // beyond the ends; so that one contour trace of unit steps draws levels that are not evenly
  // spaced.
  function levelPlace(levels, v) {
    let band = 0;
    while (band + 2 < levels.length && v > levels[band + 1]) ++band;
    return band + (v - levels[band]) / (levels[band + 1] - levels[band]);
  }

  // The rows with every gap taken from the nearest value along its row, else its column: the
  // contours then meet the openings' outlines, under the openings drawn over them, and plotly
  // need not fill the gaps itself (slow on a large grid).
  function fillGaps(z) {
    const out = z.map(function (row) { return row.slice(); });
    const fillLine = function (get, set, count) {
      let last = null;
      const from = new Array(count).fill(null);
      for (let k = 0; k < count; ++k) {
        if (get(k) !== null) last = k;
        from[k] = last;
      }
      last = null;
      for (let k = count - 1; k >= 0; --k) {
        if (get(k) !== null) { last = k; continue; }
        const before = from[k];
        const nearest = before === null ? last : last === null || k - before <= last - k ? before : last;
        if (nearest !== null) set(k, get(nearest));
      }
    };
    for (const row of out) {
      fillLine(function (c) { return row[c]; }, function (c, v) { row[c] = v; }, columns);
    }
    for (let c = 0; c < columns; ++c) {
      fillLine(function (r) { return out[r][c]; }, function (r, v) { out[r][c] = v; }, rows);
    }
    return out.map(function (row) { return row.map(function (v) { return v === null ? 0 : v; }); });
  }

  function levelContours(z, quantity) {
    const levels = quantity.levels;
    const placed = fillGaps(z.map(function (row) {
      return row.map(function (v) { return v === null ? null : levelPlace(levels, v); });
    }));
    const traces = [{
      type: "contour", x: grid.x, y: grid.y, z: placed, showscale: false, hoverinfo: "skip",
      contours: { coloring: "none", start: 0, end: levels.length - 1, size: 1, showlabels: false },
      line: { color: "#333", width: 0.7 }, name: "levels",
    }];
    const limit = quantity.name === "strength" ? levels.indexOf(1) : -1;
    if (limit >= 0) {
      traces.push({
        type: "contour", x: grid.x, y: grid.y, z: placed, showscale: false, hoverinfo: "skip",
        contours: { coloring: "none", start: limit, end: limit, size: 1, showlabels: false },
        line: { color: "#222", width: 3 }, name: "strength factor 1",
      });
    }
    return traces;
  }

  function maskTrace(mask, colour, name) {
    return {
      type: "heatmap", x: grid.x, y: grid.y, z: mask, showscale: false, hoverinfo: "skip",
      zmin: 0, zmax: 1, colorscale: [[0, "rgba(0,0,0,0)"], [1, colour]], name: name,
    };
  }

  const nearMask = rowsOf(function (k) { return near[k] ? 1 : NaN; });
  const tensionMask = rowsOf(function (k) { return failure[k] === 2 && !near[k] ? 1 : NaN; });
  const tensionIndicator = rowsOf(function (k) {
    return failure[k] === 2 && !near[k] ? 1 : 0;
  });

  function mapTraces(quantity) {
    const z = rowsOf(function (k) { return values[quantity.column][k]; });
    const traces = [{
      type: "heatmap", x: grid.x, y: grid.y, z: z, coloraxis: "coloraxis", name: "map", hoverongaps: false,
      hovertemplate: "x %{x:.6g}<br>y %{y:.6g}<br>value %{z:.4g}<extra></extra>",
    }];
    traces.push.apply(traces, levelContours(z, quantity));
    traces.push(maskTrace(nearMask, "rgba(80,80,80,0.35)", "near boundary"));
    if (quantity.name === "strength") {
      traces.push(maskTrace(tensionMask, "rgba(40,80,220,0.35)", "tension"));
      traces.push({
        type: "contour", x: grid.x, y: grid.y, z: tensionIndicator, showscale: false,
        hoverinfo: "skip", name: "tension outline",
        contours: { coloring: "none", start: 0.5, end: 0.5, size: 1 },
        line: { color: "#1f3fd0", width: 1.5 },
      });
    }
    traces.push.apply(traces, outlineTraces(data.outlines));
    const dots = data.boundary_dots;
    traces.push({
      type: "scatter", mode: "markers", x: dots.x, y: dots.y, name: "boundary",
      marker: {
        color: quantity.boundary,
        coloraxis: "coloraxis", size: 4, line: { width: 0 },
      },
      hovertemplate: "boundary x %{x:.6g}<br>y %{y:.6g}<br>value %{marker.color:.4g}<extra></extra>",
    });
    for (const line of data.lines) {
      const last = line.x.length - 1;
      traces.push({
        type: "scatter", mode: "lines+text", x: [line.x[0], line.x[last]],
        y: [line.y[0], line.y[last]], text: ["", plotlyText(line.name)], textposition: "top left",
        line: { color: "#8a2be2", width: 2 }, textfont: { color: "#8a2be2" }, hoverinfo: "skip",
        name: "line " + line.name,
      });
    }
    for (const [key, symbol] of [["max", "triangle-up"], ["min", "triangle-down"]]) {
      const at = quantity[key];
      if (!at) continue;
      traces.push({
        type: "scatter", mode: "markers", x: [at.x], y: [at.y], name: key,
        marker: { symbol: symbol, size: 12, color: "#fff", line: { color: "#000", width: 1.5 } },
        hovertemplate: key + " %{customdata:.4g} at (%{x:.6g}, %{y:.6g})<extra></extra>",
        customdata: [at.value],
      });
    }
    return traces;
  }

  // A plot as high as the window's shape asks at the page's width, within sensible bounds.
  function mapHeight() {
    const spanX = grid.x[columns - 1] - grid.x[0], spanY = grid.y[rows - 1] - grid.y[0];
    const plotWidth = Math.max(mapDiv.clientWidth - 170, 200);
    return Math.min(760, Math.max(360, plotWidth * spanY / spanX + 60));
  }

  function mapLayout(quantity) {
    return {
      height: mapHeight(),
      margin: { l: 60, r: 10, t: 10, b: 50 }, showlegend: false, hovermode: "closest",
      xaxis: { title: { text: plotlyText(withUnit("x", lengthUnit)) }, constrain: "domain",
        zeroline: false, range: xRange },
      yaxis: {
        title: { text: plotlyText(withUnit(data.depth_axis ? "y (depth)" : "y", lengthUnit)) },
        scaleanchor: "x", scaleratio: 1, constrain: "domain", zeroline: false,
        range: data.depth_axis ? [yRange[1], yRange[0]] : yRange,
      },
      coloraxis: {
        colorscale: colourScale(quantity), cmin: quantity.levels[0],
        cmax: quantity.levels[quantity.levels.length - 1],
        // Short of the plot's top, where the modebar stands.
        colorbar: { title: { text: plotlyText(quantity.bar), side: "right" }, xpad: 4, len: 0.9,
          y: 0, yanchor: "bottom",
          tickvals: quantity.levels, ticktext: quantity.levels.map(numberText) },
      },
      plot_bgcolor: "#fff",
    };
  }

  // The values of every column at a point, in the panel beside the map.
  function showPoint(table, heading, place, valueAt, more) {
    table.replaceChildren();
    table.appendChild(element("caption", heading));
    const add = function (name, value) {
      const tr = element("tr");
      tr.appendChild(element("td", name));
      tr.appendChild(element("td", value));
      table.appendChild(tr);
    };
    add("x", numberText(place[0]));
    add("y", numberText(place[1]));
    for (const name of data.columns) add(name, numberText(valueAt(name)));
    for (const [name, text] of more) add(name, text);
  }

  // The failure's name where the model has a strength (its column then among the point's).
  function failureRow(code) {
    return data.columns.includes("strength_factor") ? [["failure", data.failure_names[code]]] : [];
  }

  document.title = data.title ? data.title + ": rokamap report" : "rokamap report";
  const body = document.body;
  body.appendChild(element("h1", data.title || "(untitled model)"));
  body.appendChild(element("p", "rokamap report", "byline"));
  const constants = element("div", undefined, "constants");
  const rock = element("div");
  rock.appendChild(element("h3", "Model"));
  rock.appendChild(list(data.panel));
  constants.appendChild(rock);
  const mesh = element("div");
  mesh.appendChild(element("h3", "Mesh"));
  mesh.appendChild(list(data.mesh));
  constants.appendChild(mesh);
  body.appendChild(constants);

  body.appendChild(element("h2", "Map"));
  const heading = element("p");
  const switcher = element("div", undefined, "switch");
  body.appendChild(switcher);
  body.appendChild(heading);
  if (grid.stride > 1) {
    body.appendChild(element("p", "The map's grid of " + grid.full_columns + " × " + grid.full_rows +
      " points is thinned for this page to every " + grid.stride + "th column and row (" + columns +
      " × " + rows + " points); the map's CSV holds every point.", "thinned")).id = "map-thinned";
  }
  const mapRow = element("div", undefined, "map-row");
  const mapDiv = element("div");
  mapDiv.id = "map";
  const pointTable = element("table");
  const pointBox = element("div", undefined, "point");
  pointBox.appendChild(element("p", "Hover over the map for the values at a point."));
  pointBox.appendChild(pointTable);
  mapRow.appendChild(mapDiv);
  mapRow.appendChild(pointBox);
  body.appendChild(mapRow);
  const notes = element("ul", undefined, "notes");
  body.appendChild(notes);

  let shown = null;
  function show(name) {
    const quantity = data.quantities.find(function (q) { return q.name === name; });
    shown = quantity;
    heading.textContent = quantity.label;
    notes.replaceChildren();
    for (const note of quantity.notes) notes.appendChild(element("li", note));
    for (const button of switcher.children) {
      button.setAttribute("aria-pressed", button.dataset.quantity === name ? "true" : "false");
    }
    return Plotly.react(mapDiv, mapTraces(quantity), mapLayout(quantity), config);
  }
  const titles = { strength: "Strength factor", sigma1: "σ1", sigma3: "σ3", displacement: "Displacement" };
  for (const quantity of data.quantities) {
    const button = element("button", titles[quantity.name]);
    button.type = "button";
    button.dataset.quantity = quantity.name;
    button.id = "show-" + quantity.name;
    button.addEventListener("click", function () { show(quantity.name); });
    switcher.appendChild(button);
  }
  const drawn = [show(data.quantity)];
  mapDiv.on("plotly_hover", function (event) {
    const point = event.points[0];
    if (point.data.name === "map") {
      const k = point.pointIndex[0] * columns + point.pointIndex[1];
      if (Number.isNaN(values[data.columns[0]][k])) return;  // no rock there: no values to show
      showPoint(pointTable, "Grid point", [point.x, point.y], function (name) { return values[name][k]; },
        failureRow(failure[k]).concat([["near_boundary", String(near[k])]]));
    } else if (point.data.name === "boundary") {
      // Element numbers count from 1 in the boundary's table.
      const element = data.boundary_dots.element[point.pointIndex] + 1;
      for (const opening of data.openings) {
        const k = opening.element.indexOf(element);
        if (k < 0) continue;
        showPoint(pointTable, "Boundary of " + opening.name + ", element " + element,
          [data.boundary_dots.x[point.pointIndex], data.boundary_dots.y[point.pointIndex]],
          function (name) { return opening.values[name][k]; }, failureRow(opening.failure[k]));
      }
    }
  });

  // A chart of columns against a distance: stresses above, the strength factor below them and the
  // displacements (series on the length unit's axis) lowest, each plot with its own y axis.
  function distanceChart(div, distance, series, factor, displacements, shapes, distanceTitle) {
    const line = function (s, axis) {
      return { type: "scatter", mode: "lines", x: distance, y: s.y, name: s.name, yaxis: axis,
        line: { color: s.colour, dash: s.dash || "solid" }, connectgaps: false };
    };
    const traces = series.map(function (s) { return line(s, "y"); });
    // The plots' shares of the height, from the top, and the gaps between them.
    const lower = (factor ? 1 : 0) + (displacements.length > 0 ? 1 : 0);
    const share = lower === 2 ? [0.44, 0.2, 0.24] : lower === 1 ? [0.6, 0.32] : [1];
    const gap = 0.06;
    let top = 1;
    const domains = share.map(function (part) {
      const domain = [Math.max(0, top - part), top];
      top -= part + gap;
      return domain;
    });
    const layout = {
      margin: { l: 70, r: 20, t: 10, b: 50 }, hovermode: "x unified", shapes: shapes,
      legend: { orientation: "h", y: 1.08 },
      xaxis: { title: { text: plotlyText(distanceTitle) }, anchor: lower > 0 ? "y" + (lower + 1) : "y" },
      yaxis: { title: { text: plotlyText(withUnit("stress", stressUnit)) }, domain: domains[0] },
    };
    let axis = 1;
    if (factor) {
      ++axis;
      traces.push(line({ name: "strength factor", y: factor, colour: "#b22222" }, "y" + axis));
      layout["yaxis" + axis] = { title: { text: "strength factor" }, domain: domains[axis - 1],
        rangemode: "tozero" };
      layout.shapes = shapes.concat([{ type: "line", xref: "paper", x0: 0, x1: 1, yref: "y" + axis,
        y0: 1, y1: 1, line: { dash: "dash", color: "#b22222", width: 1 } }]);
    }
    if (displacements.length > 0) {
      ++axis;
      for (const s of displacements) traces.push(line(s, "y" + axis));
      layout["yaxis" + axis] = { title: { text: plotlyText(withUnit("displacement", lengthUnit)) },
        // Powers of ten, not plotly's SI prefixes, which would read as units (a micro of metres).
        domain: domains[axis - 1], exponentformat: "e" };
    }
    return Plotly.newPlot(div, traces, layout, config);
  }

  // Shapes of a line's chart: the crossings of the boundary and the stretches near it.
  function lineShapes(line) {
    const shapes = line.crossings.map(function (d) {
      return { type: "line", xref: "x", yref: "paper", x0: d, x1: d, y0: 0, y1: 1,
        line: { color: "#555", width: 1 } };
    });
    for (let k = 0; k < line.distance.length; ++k) {
      if (!line.near_boundary[k]) continue;
      let end = k;
      while (end + 1 < line.distance.length && line.near_boundary[end + 1]) ++end;
      shapes.push({ type: "rect", xref: "x", yref: "paper", x0: line.distance[k],
        x1: line.distance[end], y0: 0, y1: 1, fillcolor: "rgba(255,230,80,0.3)", line: { width: 0 },
        layer: "below" });
      k = end;
    }
    return shapes;
  }

  const lineCharts = [];
  if (data.lines.length > 0) body.appendChild(element("h2", "Query lines"));
  for (const line of data.lines) {
    body.appendChild(element("h3", line.name));
    if (line.stride > 1) {
      body.appendChild(element("p", "The line's " + line.points + " points are shown every " + line.stride +
        "th on this page; its CSV holds every point.", "thinned"));
    }
    const div = element("div", undefined, "chart");
    div.className = "chart line-chart";
    body.appendChild(div);
    const v = line.values;
    const series = [{ name: "σ1", y: v.sigma1, colour: "#1f5fbf" }, { name: "σ3", y: v.sigma3, colour: "#2e8b57" }];
    // The stress along the axis where the criterion takes it, as the PNG chart draws it.
    if (data.axis_stress) series.push({ name: "σzz", y: v.sigma_zz, colour: "#8232a0" });
    if (v.strength_factor) series.push({ name: "σ1 at failure", y: line.sigma1_at_failure, colour: "#555", dash: "dash" });
    // The displacements as computed, in the PNG chart's colours.
    const displacements = [{ name: "ux", y: v.ux, colour: "#0096a0" }, { name: "uy", y: v.uy, colour: "#8c5014" }];
    drawn.push(distanceChart(div, line.distance, series, v.strength_factor, displacements,
      lineShapes(line), withUnit("distance along the line", lengthUnit)));
    lineCharts.push(div);
    if (data.displacement_note) body.appendChild(element("p", data.displacement_note, "line-note"));
    const table = element("table", undefined, "summary");
    const head = element("tr"), row = element("tr");
    data.summary_columns.forEach(function (name, c) {
      head.appendChild(element("th", name));
      row.appendChild(element("td", c === 0 ? line.name : numberText(line.summary[c - 1])));
    });
    table.appendChild(head);
    table.appendChild(row);
    body.appendChild(table);
  }

  body.appendChild(element("h2", "Boundary"));
  if (data.boundary_stride > 1) {
    body.appendChild(element("p", "The boundary's " + data.boundary_elements + " elements are shown every " +
      data.boundary_stride + "th on this page; the boundary's CSV holds every element.", "thinned"));
  }
  const boundaryCharts = [];
  for (const opening of data.openings) {
    body.appendChild(element("h3", opening.name));
    const div = element("div", undefined, "boundary-chart");
    body.appendChild(div);
    const v = opening.values;
    drawn.push(distanceChart(div, opening.distance,
      [{ name: "σ1", y: v.sigma1, colour: "#1f5fbf" }, { name: "σ3", y: v.sigma3, colour: "#2e8b57" }],
      v.strength_factor, [], [], withUnit("distance along the opening", lengthUnit)));
    boundaryCharts.push(div);
  }

  // What the page plots, for the browser test and for anyone reading the page's numbers.
  window.rokamapReport = {
    data: data, map: mapDiv, lineCharts: lineCharts, boundaryCharts: boundaryCharts,
    show: show, shown: function () { return shown.name; },
    ready: Promise.all(drawn),
  };
})();
