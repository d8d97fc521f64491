# The commands of the README. Everything else lives in scripts/
.PHONY: run test check bench package package-check

run:
	scripts/run.sh

test:
	scripts/test.sh

check:
	scripts/check.sh

bench:
	scripts/bench.sh

package:
	scripts/package.sh

package-check:
	scripts/package-check.sh
