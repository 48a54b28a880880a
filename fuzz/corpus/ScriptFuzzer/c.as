o = new Object(); o.name = "a"; a = [1, 2, "three", {p: 4}]; s = a.join(",").substring(1, 3).toUpperCase();
with (o) { name = name + "b"; }
do { n--; } while (n > 0); switch (n) { case 1: break; default: n = Math.sqrt(2); }