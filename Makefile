# The commands of the README. Everything else lives in scripts/
.PHONY: run test bench package package-check

run:
	scripts/run.sh

test:
	scripts/test.sh

bench:
	scripts/bench.sh

package:
	scripts/package.sh

package-check:
	scripts/package-check.sh
