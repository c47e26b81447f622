// Minifies the site's scripts, style and page in place as it is built: the scripts by terser (from
// Debian's node-terser), the style and the page by taking out comments and white space. Their
// comments and names are for the page's readers, not for every player's download.
//   node minify.js FILE...
'use strict';
const fs = require('fs');
const {minify} = require('terser');

const script = async (source) => (await minify(source, {ecma: 2020, compress: {passes: 2}, mangle: true})).code;

const minified = {
  js: script,
  // Comments, and the white space around the marks that need none: in a declaration after its colon
  // and its commas, never inside a selector, where a space is a combinator.
  css: async (text) => text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s*([{};])\s*/g, '$1')
      .replace(/\{[^}]*\}/g, (block) => block.replace(/([:,])\s+/g, '$1')).trim() + '\n',
  // Indentation (one white space stays where there was some) and the inline scripts, minified.
  html: async (text) => {
    let out = text.replace(/\n[ \t]+/g, '\n');
    for (const [whole, body] of [...out.matchAll(/<script>([\s\S]*?)<\/script>/g)]) {
      out = out.replace(whole, `<script>${await script(body)}</script>`);
    }
    return out;
  },
};

(async () => {
  for (const path of process.argv.slice(2)) {
    const source = fs.readFileSync(path, 'utf8');
    const kind = path.slice(path.lastIndexOf('.') + 1);
    fs.writeFileSync(path, await minified[kind](source));
  }
})().catch((e) => {
  console.error(`minify.js: ${e.message || e}`);
  process.exit(1);
});
