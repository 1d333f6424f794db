# The two commands of the README, and a few more for developers.
.PHONY: run test bench dist format clean

run:
	bash scripts/run.sh

test:
	bash scripts/test.sh

bench:
	bash scripts/bench.sh

dist:
	bash scripts/dist.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

# The long runs that docs/reliability.md describes.
.PHONY: fuzz soak
fuzz:
	bash scripts/fuzz.sh

soak:
	bash scripts/soak.sh

# Every Windows test in reverse and in shuffled order, one at a time (after make test).
.PHONY: test-order
test-order:
	bash scripts/test_order.sh
