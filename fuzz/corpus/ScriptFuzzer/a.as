var x = 1; for (var i = 0; i < 10; i++) { x += i * 2; } trace(x);
function f(a, b) { return a + b; }
if (x > 3) { gotoAndPlay("loop"); } else { stop(); }