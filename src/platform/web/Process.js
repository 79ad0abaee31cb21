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
