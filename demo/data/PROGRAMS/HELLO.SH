#!/bin/sh
# Started by the Brino demo in its own directory; prints and ends.
echo "Hello from the Brino demo!"
echo "(started as $0 in $(pwd))"
