#!/bin/sh
# Chromium for the browser tests, killed by the kernel once its driver ends, however that ends.
exec setpriv --pdeathsig KILL /usr/bin/chromium "$@"
