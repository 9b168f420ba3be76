# Shows that the link refuses a program that does not fit one 64 KiB
# segment: a 48 KiB table and the 16 KiB stack are too much.
# cmake -DCXX=... -DLINKER=... -DSCRIPT=... -DWORK=... -P segment-limit.cmake
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/big.cpp "unsigned char table[48 * 1024];\nextern \"C\" void _start() { table[0] = 1; }\n")
execute_process(COMMAND ${CXX} -m16 -march=i386 -ffreestanding -fno-pic -c ${WORK}/big.cpp -o ${WORK}/big.o
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot compile the oversized program")
endif()
execute_process(COMMAND ${LINKER} -m elf_i386 -static -nostdlib -T ${SCRIPT} ${WORK}/big.o -o ${WORK}/big.elf
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "must fit one 64 KiB segment")
  message(FATAL_ERROR "the link did not refuse the oversized program (${status}): ${errors}")
endif()
