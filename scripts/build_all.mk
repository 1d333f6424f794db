# Builds the configurations named as goals (build/NAME, configured by cmake --preset NAME) under
# one make, so that their jobs share the pool of the -j given to this make.
.PHONY: host bench msvc-check windows
host bench msvc-check windows:
	+$(MAKE) --no-print-directory -C build/$@
