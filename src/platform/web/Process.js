// The program's folder, for Process.cpp: the folder qb-replay.js stands in under node, none
// in a page (which puts the game's data in a folder of its own).
mergeInto(LibraryManager.library, {
  qb_program_folder__deps: ['malloc'],
  qb_program_folder: function() {
    const dir = (typeof process === 'object' && typeof __dirname === 'string') ? __dirname : '';
    if (!dir) return 0;
    const size = lengthBytesUTF8(dir) + 1;
    const text = _malloc(size);
    stringToUTF8(dir, text, size);
    return text;
  },
});

// The language the player reads, for WebMessages.cpp: the browser's first, or under node the
// locale's. The caller frees it; null when none is known.
mergeInto(LibraryManager.library, {
  qb_program_language__deps: ['malloc'],
  qb_program_language: function() {
    let language = '';
    if (typeof navigator === 'object' && navigator) {
      language = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    } else if (typeof process === 'object') {
      language = process.env.LC_ALL || process.env.LC_MESSAGES || process.env.LANG || '';
    }
    if (!language) return 0;
    const size = lengthBytesUTF8(language) + 1;
    const text = _malloc(size);
    stringToUTF8(language, text, size);
    return text;
  },
});
