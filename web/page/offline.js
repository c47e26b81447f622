// Offline play: registers the service worker that keeps the site (service-worker.js) once the field's
// first frame is up, so that caching the site never holds up the first visit. With no service workers
// (file://, some private windows) the page plays all the same, from the network.
'use strict';
if (navigator.serviceWorker && window.pirunamo) {
  pirunamo.ready.catch(() => {}).then(() => navigator.serviceWorker.register('service-worker.js')).catch(() => {});
}
