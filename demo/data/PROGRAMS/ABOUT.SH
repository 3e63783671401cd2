#!/bin/sh
# Started by the Brino demo in its own directory; prints and ends.
echo "Brino: a launcher screen driven by FILES/BRINO.INI and a pak archive."
echo "(started as $0 in $(pwd))"
