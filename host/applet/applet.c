/* The flashing applet's command logic: one call per go command of the boot-loader monitor. */
#include "host/applet/appletio.h"

/* Kept between calls. Explicitly in .data: the image is loaded as it is, and .bss lies outside it. */
__attribute__((section(".data"))) static uint32_t comm_type = 0; /* 0 USB, 1 serial line through the main board */
__attribute__((section(".data"))) static uint32_t uart_ready = 0;

#define FLASH_STATUS_ERRORS (EEFC_FSR_FCMDE | EEFC_FSR_FLOCKE)
#define PAGES_PER_BANK (FLASH_BANK_SIZE / FLASH_PAGE_SIZE)
#define PAGES_PER_LOCK_REGION (FLASH_LOCK_REGION_SIZE / FLASH_PAGE_SIZE)
#define BANK_LOCK_REGIONS (FLASH_LOCK_REGIONS / 2u)
/* Close toggles the boot bits this often: the last write must stick even if an early one is lost. */
#define BOOT_BIT_REPEATS 100u

void applet_reset_state(void)
{
    comm_type = 0;
    uart_ready = 0;
}

static uint32_t rd(uint32_t address) { return applet_io_read(address); }
static void wr(uint32_t address, uint32_t value) { applet_io_write(address, value); }

static void busy_wait(uint32_t rounds)
{
    for (volatile uint32_t i = 0; i < rounds; ++i) { }
}

/* Issues one flash command and waits for it; the error bits of the status (0 when it succeeded). */
static uint32_t flash_command(uint32_t eefc, uint32_t command, uint32_t argument)
{
    while (!(rd(eefc + EEFC_FSR) & EEFC_FSR_FRDY)) { }
    wr(eefc + EEFC_FCR, EEFC_FKEY | (argument << 8) | command);
    uint32_t status;
    do {
        status = rd(eefc + EEFC_FSR);
    } while (!(status & EEFC_FSR_FRDY));
    return status & FLASH_STATUS_ERRORS;
}

static void strap_pins_as_inputs(void)
{
    const uint32_t pa = (1u << 18) | (1u << 19) | (1u << 20);
    const uint32_t pd = (1u << 6) | (1u << 7);
    wr(PMC_PCER0, (1u << ID_PIOA) | (1u << ID_PIOD));
    wr(PIOA_BASE + PIO_ODR, pa);
    wr(PIOA_BASE + PIO_PUER, pa);
    wr(PIOA_BASE + PIO_PER, pa);
    wr(PIOD_BASE + PIO_ODR, pd);
    wr(PIOD_BASE + PIO_PUER, pd);
    wr(PIOD_BASE + PIO_PER, pd);
}

static uint32_t strap_code(void)
{
    const uint32_t a = rd(PIOA_BASE + PIO_PDSR);
    const uint32_t d = rd(PIOD_BASE + PIO_PDSR);
    return ((a >> 20) & 1u) + 2u * ((a >> 19) & 1u) + 4u * ((a >> 18) & 1u) + 8u * ((d >> 7) & 1u)
        + 16u * ((d >> 6) & 1u);
}

uint32_t applet_hardware_id(uint32_t code)
{
    switch (code) {
    case 4:
        return 7;
    case 5:
        return 8;
    case 6:
        return 9;
    case 24:
        return 4;
    case 26:
        return 5;
    case 28:
        return 3;
    case 29:
        return 6;
    case 30:
        return 2;
    case 31:
        return 1;
    default:
        return 0;
    }
}

/* The master clock the monitor left running, from the power manager's settings (12 MHz crystal boards). */
static uint32_t master_clock(void)
{
    static const uint32_t rc_clocks[3] = {4000000u, 8000000u, 12000000u};
    const uint32_t mor = rd(CKGR_MOR);
    const uint32_t main_clock = (mor & (1u << 24)) ? 12000000u : rc_clocks[((mor >> 4) & 7u) % 3u];
    const uint32_t mckr = rd(PMC_MCKR);
    uint32_t clock;
    switch (mckr & 3u) {
    case 0:
        clock = 32768u;
        break;
    case 1:
        clock = main_clock;
        break;
    case 2: {
        const uint32_t pllar = rd(CKGR_PLLAR);
        const uint32_t mul = ((pllar >> 16) & 0x7FFu) + 1u;
        const uint32_t div = pllar & 0xFFu;
        clock = div ? main_clock / div * mul : 0u;
        if (mckr & (1u << 12))
            clock /= 2u;
        break;
    }
    default:
        clock = (mckr & (1u << 13)) ? 240000000u : 480000000u;
        break;
    }
    const uint32_t pres = (mckr >> 4) & 7u;
    return pres == 7u ? clock / 3u : clock >> pres;
}

static void uart_setup(void)
{
    wr(PMC_PCER0, (1u << ID_UART) | (1u << ID_PIOA));
    wr(PIOA_BASE + PIO_ABSR, rd(PIOA_BASE + PIO_ABSR) & ~UART_PINS);
    wr(PIOA_BASE + PIO_PDR, UART_PINS);
    wr(UART_CR, UART_CR_RSTRX | UART_CR_RSTTX | UART_CR_RXDIS | UART_CR_TXDIS);
    uint32_t divisor = master_clock() / (16u * UART_BAUD);
    wr(UART_BRGR, divisor ? divisor : 1u);
    wr(UART_MR, UART_MR_PAR_NO);
    wr(UART_CR, UART_CR_RXEN | UART_CR_TXEN);
    uart_ready = 1;
}

static void uart_put(uint8_t byte)
{
    if (!uart_ready)
        uart_setup();
    while (!(rd(UART_SR) & UART_SR_TXRDY)) { }
    wr(UART_THR, byte);
}

static void set_boot_bits_cleared(void)
{
    flash_command(EEFC0_BASE, EEFC_CMD_CGPB, GPNVM_SECURITY);
    flash_command(EEFC0_BASE, EEFC_CMD_CGPB, GPNVM_BOOT_FROM_FLASH);
    flash_command(EEFC0_BASE, EEFC_CMD_CGPB, GPNVM_FLASH_BANK);
}

/* Lock (SLB) or unlock (CLB) every region of both banks; a region is named by its first page. */
static void lock_regions(uint32_t command)
{
    for (uint32_t r = 0; r < BANK_LOCK_REGIONS; ++r) {
        flash_command(EEFC0_BASE, command, r * PAGES_PER_LOCK_REGION);
        flash_command(EEFC1_BASE, command, r * PAGES_PER_LOCK_REGION);
    }
}

static void command_open(void)
{
    uart_setup();
    wr(EEFC0_BASE + EEFC_FMR, (rd(EEFC0_BASE + EEFC_FMR) & ~EEFC_FMR_FWS_MASK) | EEFC_FMR_FWS(6));
    wr(EEFC1_BASE + EEFC_FMR, (rd(EEFC1_BASE + EEFC_FMR) & ~EEFC_FMR_FWS_MASK) | EEFC_FMR_FWS(6));
    comm_type = rd(MB_ARG1);

    const uint32_t buffer = (applet_free_ram() + 3u) & ~3u;
    const uint32_t size = buffer < APPLET_BUFFER_LIMIT ? (APPLET_BUFFER_LIMIT - buffer) & ~(FLASH_PAGE_SIZE - 1u) : 0u;
    wr(MB_ARG1, FLASH_SIZE);
    wr(MB_ARG2, buffer);
    wr(MB_ARG3, size);
    wr(MB_LOCK_INFO, FLASH_LOCK_REGION_SIZE | (FLASH_LOCK_REGIONS << 16));
    wr(MB_HARDWARE_ID, applet_hardware_id(strap_code()));

    /* Boot from the ROM boot loader until the new program is in and sealed. */
    set_boot_bits_cleared();
    lock_regions(EEFC_CMD_CLB);
    flash_command(EEFC0_BASE, EEFC_CMD_EA, 0);
    flash_command(EEFC1_BASE, EEFC_CMD_EA, 0);
    set_boot_bits_cleared();
    wr(MB_STATUS, APPLET_STATUS_OK);
}

/* The byte at a RAM address, through aligned word reads (the bus of the host build is word-wide too). */
static uint8_t ram_byte(uint32_t address) { return (uint8_t)(rd(address & ~3u) >> (8u * (address & 3u))); }

/* Writes count bytes from the buffer into flash at FLASH_BASE + offset, one page at a time. Bytes of a
 * touched page outside the range keep their flash content. True when every page was written. */
static int write_flash(uint32_t buffer, uint32_t count, uint32_t offset)
{
    if (offset > FLASH_SIZE || count > FLASH_SIZE - offset)
        return 0;
    const uint32_t first = FLASH_BASE + offset;
    const uint32_t end = first + count;
    for (uint32_t page = first & ~(FLASH_PAGE_SIZE - 1u); page < end; page += FLASH_PAGE_SIZE) {
        for (uint32_t w = page; w < page + FLASH_PAGE_SIZE; w += 4u) {
            uint32_t word = rd(w);
            for (uint32_t b = 0; b < 4u; ++b) {
                const uint32_t at = w + b;
                if (at >= first && at < end) {
                    word &= ~(0xFFu << (8u * b));
                    word |= (uint32_t)ram_byte(buffer + (at - first)) << (8u * b);
                }
            }
            wr(w, word); /* into the controller's page latch */
        }
        const uint32_t in_bank = page - FLASH_BASE;
        const uint32_t eefc = in_bank < FLASH_BANK_SIZE ? EEFC0_BASE : EEFC1_BASE;
        if (flash_command(eefc, EEFC_CMD_WP, (in_bank % FLASH_BANK_SIZE) / FLASH_PAGE_SIZE))
            return 0;
    }
    return 1;
}

static void command_write(void)
{
    const uint32_t count = rd(MB_ARG2);
    if (write_flash(rd(MB_ARG1), count, rd(MB_ARG3))) {
        wr(MB_STATUS, APPLET_STATUS_OK);
        wr(MB_ARG1, count);
    } else {
        wr(MB_STATUS, APPLET_STATUS_WRITE_FAILED);
        wr(MB_ARG1, 0);
    }
}

static void command_close(void)
{
    lock_regions(EEFC_CMD_SLB);
    for (uint32_t i = 0; i < BOOT_BIT_REPEATS; ++i) {
        flash_command(EEFC0_BASE, EEFC_CMD_CGPB, GPNVM_FLASH_BANK);
        busy_wait(100);
        flash_command(EEFC0_BASE, EEFC_CMD_SGPB, GPNVM_BOOT_FROM_FLASH);
        busy_wait(100);
        flash_command(EEFC0_BASE, EEFC_CMD_CGPB, GPNVM_FLASH_BANK);
        busy_wait(100);
    }
    wr(RSTC_CR, RSTC_KEY | RSTC_PROCRST | RSTC_PERRST);
}

static void command_unique_id(void)
{
    const uint32_t target = rd(MB_ARG1);
    while (!(rd(EEFC0_BASE + EEFC_FSR) & EEFC_FSR_FRDY)) { }
    /* While the identifier is mapped over the flash, the controller reports busy. */
    wr(EEFC0_BASE + EEFC_FCR, EEFC_FKEY | EEFC_CMD_STUI);
    while (rd(EEFC0_BASE + EEFC_FSR) & EEFC_FSR_FRDY) { }
    for (uint32_t i = 0; i < 4u; ++i)
        wr(target + 4u * i, rd(FLASH_BASE + 4u * i));
    wr(EEFC0_BASE + EEFC_FCR, EEFC_FKEY | EEFC_CMD_SPUI);
    while (!(rd(EEFC0_BASE + EEFC_FSR) & EEFC_FSR_FRDY)) { }
}

void applet_command(void)
{
    strap_pins_as_inputs();
    wr(WDT_MR, WDT_MR_WDDIS);

    const uint32_t command = rd(MB_COMMAND);
    switch (command) {
    case APPLET_CMD_OPEN:
    case APPLET_CMD_OPEN_ALT:
        command_open();
        break;
    case APPLET_CMD_WRITE:
        command_write();
        break;
    case APPLET_CMD_CLOSE:
    case APPLET_CMD_CLOSE_ALT:
        command_close();
        applet_halt(); /* the chip restarts with its new program */
        return;
    case APPLET_CMD_UNIQUE_ID:
        command_unique_id();
        break;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
        wr(MB_STATUS, APPLET_STATUS_OK);
        break;
    default:
        break;
    }
    wr(MB_COMMAND, ~command);
    if (comm_type == 1u)
        uart_put(APPLET_ACK);
}
