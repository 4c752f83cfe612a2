// The page's first script, a classic one run before the calculator's module:
// if one of the calculator's scripts cannot be loaded (a missing file, a
// network gone), no script of the calculator runs to say so, so this says it.
// It also registers the service worker that keeps the site for offline use.
"use strict";

window.addEventListener("error", (event) => {
  if (!(event.target instanceof HTMLScriptElement)) return;
  const problem = document.getElementById("load-problem");
  problem.textContent = "The calculator could not start: one of its scripts did not load. " +
    "Check the connection and reload the page; if it keeps failing, the site is missing a file.";
  problem.hidden = false;
  document.documentElement.dataset.ready = "failed";
}, true);  // a script's load error does not bubble: it is caught on its way down

// Registered once the page has loaded, so that the worker's own fetching of
// every file does not compete with the first visit's.
if ("serviceWorker" in navigator)
  window.addEventListener("load", () => navigator.serviceWorker.register("service-worker.js").catch(() => {}));
