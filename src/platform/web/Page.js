// The page's platform as the program calls it: each function hands on to the page's own
// object (web/qb-page.js, Module.page), which keeps the canvas, the input, the sound and the
// storage. The waits are the program's only pauses: the page goes on while it waits.
mergeInto(LibraryManager.library, {
  qb_page_wait__sig: 'ii',
  qb_page_wait: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) { Module.page.wait(timeoutMs, wakeUp); });
  },
  qb_page_take: function(fields, key, keySize) {
    const input = Module.page.take();
    if (!input) return 0;
    for (let i = 0; i < 8; ++i) HEAP32[(fields >> 2) + i] = input.fields[i] | 0;
    stringToUTF8(input.key || '', key, keySize);
    return 1;
  },
  qb_page_title: function(title) { Module.page.title(UTF8ToString(title)); },
  qb_page_icon: function(rgba, width, height) {
    Module.page.icon(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
  },
  qb_page_show: function(rgba, width, height, parts, count) {
    Module.page.show(HEAPU8, rgba, width, height, HEAP32.subarray(parts >> 2, (parts >> 2) + 4 * count));
  },
  qb_page_overlay: function(rgba, width, height, x, y) {
    Module.page.overlay(HEAPU8, rgba, width, height, x, y);
  },
  qb_page_scale: function() { return Module.page.scale(); },
  qb_page_leaving: function() { return Module.page.leaving ? 1 : 0; },
  qb_page_tab_refused__sig: 'i',
  qb_page_tab_refused: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.takeTab(function(held) { wakeUp(held ? 0 : 1); });
    });
  },

  qb_audio_available: function() { return Module.page.sound.available() ? 1 : 0; },
  qb_audio_wave: function(samples, frames, channels, rate) {
    const planar = HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * channels);
    return Module.page.sound.wave(planar, frames, channels, rate);
  },
  qb_audio_release: function(wave) { Module.page.sound.release(wave); },
  qb_audio_play: function(channel, wave, clear, times) {
    Module.page.sound.play(channel, wave, clear !== 0, times);
  },
  qb_audio_rest: function() { Module.page.sound.rest(); },

  qb_storage_written__sig: 'vi',
  qb_storage_written: function(path) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.storage.written(UTF8ToString(path), function() { wakeUp(); });
    });
  },
  qb_storage_failure: function(reason, reasonSize, path, pathSize) {
    const failure = Module.page.storage.takeFailure();
    if (!failure) return 0;
    stringToUTF8(failure.reason, reason, reasonSize);
    stringToUTF8(failure.path, path, pathSize);
    return 1;
  },
});
