/* The flashing applet's view of its chip (a SAM3X-family controller): memory map, registers and the
 * mailbox through which the host drives it. Built two ways: for the chip, register access is a volatile
 * load or store; for the host (ZV_APPLET_HOST), it goes to a simulated chip so that the command logic can be
 * tested where no board is at hand. */
#ifndef ZV_APPLET_APPLETIO_H
#define ZV_APPLET_APPLETIO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Memory ---- */
#define APPLET_LOAD_ADDRESS 0x20001000u
#define APPLET_STACK_TOP 0x2000FFFCu /* top of the 64 KB RAM */
#define APPLET_BUFFER_LIMIT 0x2000FC00u /* the data buffer ends at or below this address */
#define FLASH_BASE 0x00080000u
#define FLASH_SIZE 0x00080000u /* 512 KB in two banks, one per flash controller */
#define FLASH_BANK_SIZE 0x00040000u
#define FLASH_PAGE_SIZE 256u
#define FLASH_LOCK_REGION_SIZE 0x4000u
#define FLASH_LOCK_REGIONS 32u

/* ---- Mailbox (0x40 bytes after the load address) ---- */
#define MAILBOX_ADDRESS (APPLET_LOAD_ADDRESS + 0x40u)
#define MB_COMMAND (MAILBOX_ADDRESS + 0x00u)
#define MB_STATUS (MAILBOX_ADDRESS + 0x04u)
#define MB_ARG1 (MAILBOX_ADDRESS + 0x08u)
#define MB_ARG2 (MAILBOX_ADDRESS + 0x0Cu)
#define MB_ARG3 (MAILBOX_ADDRESS + 0x10u)
#define MB_LOCK_INFO (MAILBOX_ADDRESS + 0x14u) /* region size in the low half, region count in the high half */
#define MB_HARDWARE_ID (MAILBOX_ADDRESS + 0x18u)

#define APPLET_CMD_OPEN 0x81u
#define APPLET_CMD_OPEN_ALT 0x00u
#define APPLET_CMD_WRITE 0x02u
#define APPLET_CMD_CLOSE 0x82u
#define APPLET_CMD_CLOSE_ALT 0x69u
#define APPLET_CMD_UNIQUE_ID 0x12u
#define APPLET_STATUS_OK 0u
#define APPLET_STATUS_WRITE_FAILED 2u
#define APPLET_ACK 0x06u /* sent on the UART after each returning command on the display path */

/* ---- Enhanced embedded flash controllers ---- */
#define EEFC0_BASE 0x400E0A00u
#define EEFC1_BASE 0x400E0C00u
#define EEFC_FMR 0x00u
#define EEFC_FCR 0x04u
#define EEFC_FSR 0x08u
#define EEFC_FKEY (0x5Au << 24)
#define EEFC_FMR_FWS_MASK (0xFu << 8)
#define EEFC_FMR_FWS(n) ((uint32_t)(n) << 8)
#define EEFC_FSR_FRDY 0x1u
#define EEFC_FSR_FCMDE 0x2u
#define EEFC_FSR_FLOCKE 0x4u
#define EEFC_CMD_WP 0x01u /* write page */
#define EEFC_CMD_EA 0x05u /* erase all */
#define EEFC_CMD_SLB 0x08u /* set lock bit */
#define EEFC_CMD_CLB 0x09u /* clear lock bit */
#define EEFC_CMD_SGPB 0x0Bu /* set general-purpose NVM bit */
#define EEFC_CMD_CGPB 0x0Cu /* clear general-purpose NVM bit */
#define EEFC_CMD_STUI 0x0Eu /* start reading the unique identifier */
#define EEFC_CMD_SPUI 0x0Fu /* stop reading it */
#define GPNVM_SECURITY 0u
#define GPNVM_BOOT_FROM_FLASH 1u
#define GPNVM_FLASH_BANK 2u

/* ---- Power management (clocks) ---- */
#define PMC_BASE 0x400E0600u
#define PMC_PCER0 (PMC_BASE + 0x10u)
#define CKGR_MOR (PMC_BASE + 0x20u)
#define CKGR_PLLAR (PMC_BASE + 0x28u)
#define PMC_MCKR (PMC_BASE + 0x30u)
#define ID_UART 8u
#define ID_PIOA 11u
#define ID_PIOD 14u

/* ---- Parallel I/O ---- */
#define PIOA_BASE 0x400E0E00u
#define PIOD_BASE 0x400E1400u
#define PIO_PER 0x00u
#define PIO_PDR 0x04u
#define PIO_ODR 0x14u
#define PIO_PDSR 0x3Cu
#define PIO_PUER 0x64u
#define PIO_ABSR 0x70u
#define UART_PINS ((1u << 8) | (1u << 9)) /* PA8 receive, PA9 transmit, peripheral A */

/* ---- UART ---- */
#define UART_BASE 0x400E0800u
#define UART_CR (UART_BASE + 0x00u)
#define UART_MR (UART_BASE + 0x04u)
#define UART_SR (UART_BASE + 0x14u)
#define UART_THR (UART_BASE + 0x1Cu)
#define UART_BRGR (UART_BASE + 0x20u)
#define UART_CR_RSTRX (1u << 2)
#define UART_CR_RSTTX (1u << 3)
#define UART_CR_RXEN (1u << 4)
#define UART_CR_RXDIS (1u << 5)
#define UART_CR_TXEN (1u << 6)
#define UART_CR_TXDIS (1u << 7)
#define UART_MR_PAR_NO (4u << 9)
#define UART_SR_TXRDY (1u << 1)
#define UART_BAUD 115200u

/* ---- Watchdog and reset ---- */
#define WDT_MR 0x400E1A54u
#define WDT_MR_WDDIS (1u << 15)
#define RSTC_CR 0x400E1A00u
#define RSTC_KEY (0xA5u << 24)
#define RSTC_PROCRST 0x1u
#define RSTC_PERRST 0x4u

#ifdef ZV_APPLET_HOST
uint32_t applet_io_read(uint32_t address);
void applet_io_write(uint32_t address, uint32_t value);
uint32_t applet_free_ram(void); /* first RAM byte after the applet's data */
static inline void applet_halt(void) { } /* the simulated chip has recorded the reset: return to it */
#else
static inline uint32_t applet_io_read(uint32_t address) { return *(volatile uint32_t*)(uintptr_t)address; }
static inline void applet_io_write(uint32_t address, uint32_t value)
{
    *(volatile uint32_t*)(uintptr_t)address = value;
}
extern uint8_t _end[]; /* from the linker script */
static inline uint32_t applet_free_ram(void) { return (uint32_t)(uintptr_t)_end; }
static inline void applet_halt(void)
{
    for (;;) { }
}
#endif

/* ---- The command logic (applet.c) ---- */
/* Handles the command word in the mailbox: one call of the monitor's go command. */
void applet_command(void);
/* The board's hardware id for a strap code (PA20 + 2 PA19 + 4 PA18 + 8 PD7 + 16 PD6); 0 when not listed. */
uint32_t applet_hardware_id(uint32_t strap_code);
/* Forgets what earlier calls kept (communication type, UART set up): a freshly loaded applet. */
void applet_reset_state(void);

#ifdef __cplusplus
}
#endif

#endif
