on (release) { _root.mc._x = _xmouse; tellTarget ("/a") { play(); } }
onClipEvent (enterFrame) { this._rotation += 5; }