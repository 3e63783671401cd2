#!/bin/sh
# Started by the Brino demo in its own directory; prints and ends.
echo "Brino demo: pictures, sounds and archive all made by our own tools."
echo "(started as $0 in $(pwd))"
