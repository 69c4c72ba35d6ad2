// JavaScript the module links (--js-library). SDL sizes the canvas's drawable at the CSS size
// times emscripten_get_device_pixel_ratio(); the page caps that (Module.pixelRatio, page.js), so
// a phone at three device pixels a point does not draw nine times the pixels it needs.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    return Module['pixelRatio'] ? Module['pixelRatio'](device) : device;
  },
});
